#!/usr/bin/env bash
# Runs every benchmark pair (a Tellora case and the bare-Qt work it is judged against, in
# the same process, side by side) and prints one line per pair:
#   RATIO <name> <tellora_ms> <bare_ms> <ratio>
# Memory pairs (names ending in _MiB) give MiB held instead of milliseconds.
# Usage: scripts/bench-ratios.sh [NAME-REGEX]   (only the pairs whose name matches)
# The build directory is TELLORA_BUILD_DIR or build/; the benchmarks must be built.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench="${TELLORA_BUILD_DIR:-$here/build}/bench"
only="${1:-.}"
export QT_QPA_PLATFORM=offscreen

# name  binary  tellora-benchmark  bare-benchmark  (exact Google Benchmark names)
pairs=$(
    cat <<'EOF'
count_words_1MB              bench_core       BM_CountWords/1048576                                  BM_StdCountSpaces/1048576
count_words_10MB             bench_core       BM_CountWords/10485760                                 BM_StdCountSpaces/10485760
numeric_value_1MB            bench_core       BM_NumericValue/1048576                                BM_StdCountBlanksInNumber/1048576
numeric_value_10MB           bench_core       BM_NumericValue/10485760                               BM_StdCountBlanksInNumber/10485760
open_text_file_10MB          bench_editor     BM_OpenTextFile_Tellora/min_time:3.000                 BM_OpenTextFile_BareQt/min_time:3.000
done_10MB                    bench_editor     BM_Done_Tellora/min_time:3.000                         BM_Done_BareQt/min_time:3.000
open_script_shown_10MB       bench_mainwindow BM_OpenScriptInShownWindow/10485760/0/iterations:3    BM_BareQt_OpenScriptInShownEdit/10485760/0/iterations:3
surface_vs_pixel_copy_16pt   bench_display    surfaceFrame/16pt                                      pixelCopyScroll/16pt
surface_vs_pixel_copy_97pt   bench_display    surfaceFrame/97pt                                      pixelCopyScroll/97pt
between_vs_whole_pixels_speed1 bench_display    surfaceGlide/speed1_between_pixels                     surfaceGlide/speed1_whole_pixels
mirrored_vs_plain_16pt       bench_display    surfaceFrame/16pt_mirrored_both                        surfaceFrame/16pt
mirrored_vs_plain_97pt       bench_display    surfaceFrame/97pt_mirrored_horizontal                  surfaceFrame/97pt
enter_marking_first_1MB      bench_mainwindow BM_EnterMarking_FirstTime/iterations:5                 BM_BareQt_CloneIntoSecondEditor/iterations:5
arrange_new_width_1MB        bench_mainwindow BM_ArrangeControls_NewWidth                            BM_BareQt_WrapNewWidth
idle_tick                    bench_mainwindow BM_IdleTick                                            BM_BareQt_EventLoopPass
begin_marking_first_100KB    bench_markers    BM_BeginMarking_First/100000                           BM_BareQt_CloneAndLayout/100000
begin_marking_first_1MB      bench_markers    BM_BeginMarking_First/1000000                          BM_BareQt_CloneAndLayout/1000000
begin_marking_again_100KB    bench_markers    BM_BeginMarking_Again/100000                           BM_BareQt_Clone/100000
begin_marking_again_1MB      bench_markers    BM_BeginMarking_Again/1000000                          BM_BareQt_Clone/1000000
clear_all_100KB              bench_markers    BM_ClearAllMarkers/100000                              BM_BareQt_RecolourAll/100000
clear_all_1MB                bench_markers    BM_ClearAllMarkers/1000000                             BM_BareQt_RecolourAll/1000000
size_document_new_width_100KB bench_platform  SizeDocument_after_width_change/102400/iterations:20   Bare_relayout_after_width_change/102400/iterations:20
size_document_new_width_1MB  bench_platform   SizeDocument_after_width_change/1048576/iterations:5   Bare_relayout_after_width_change/1048576/iterations:5
size_document_new_width_10MB bench_platform   SizeDocument_after_width_change/10485760/iterations:2  Bare_relayout_after_width_change/10485760/iterations:2
textrtf_copy_100KB           bench_platform   TextRTF_copy/102400/iterations:20                      Bare_clone_copy/102400/iterations:20
textrtf_copy_1MB             bench_platform   TextRTF_copy/1048576/iterations:5                      Bare_clone_copy/1048576/iterations:5
share_document_100KB         bench_platform   ShareDocumentOf/102400/iterations:20                   Bare_clone_copy/102400/iterations:20
share_document_1MB           bench_platform   ShareDocumentOf/1048576/iterations:5                   Bare_clone_copy/1048576/iterations:5
recolour_100KB               bench_platform   Recolour_whole_script/102400/iterations:20             Bare_recolour_whole_script/102400/iterations:20
recolour_1MB                 bench_platform   Recolour_whole_script/1048576/iterations:5             Bare_recolour_whole_script/1048576/iterations:5
recolour_vs_relayout_1MB     bench_layout     Recolour_whole_script_and_measure/1048576/iterations:5/real_time   Bare_full_relayout/1048576/iterations:5/real_time
recolour_vs_relayout_10MB    bench_layout     Recolour_whole_script_and_measure/10485760/iterations:2/real_time  Bare_full_relayout/10485760/iterations:2/real_time
width_seen_before_1MB        bench_layout     Width_seen_before/1048576/iterations:5/real_time       Bare_width_change/1048576/iterations:5/real_time
width_seen_before_10MB       bench_layout     Width_seen_before/10485760/iterations:2/real_time      Bare_width_change/10485760/iterations:2/real_time
new_width_shown_1MB          bench_layout     New_width_shown/1048576/iterations:5/real_time         Bare_new_width/1048576/iterations:5/real_time
new_width_shown_10MB         bench_layout     New_width_shown/10485760/iterations:2/real_time        Bare_new_width/10485760/iterations:2/real_time
new_width_complete_1MB       bench_layout     New_width_complete/1048576/iterations:5/real_time      Bare_new_width/1048576/iterations:5/real_time
new_width_complete_10MB      bench_layout     New_width_complete/10485760/iterations:2/real_time     Bare_new_width/10485760/iterations:2/real_time
memory_10MB_MiB              bench_layout     Memory_shown_script/10485760/iterations:1              Bare_memory_shown_script/10485760/iterations:1
startup_1MB                  bench_layout     Startup_to_first_frame/1048576/iterations:5/real_time  Bare_startup_to_first_frame/1048576/iterations:5/real_time
startup_10MB                 bench_layout     Startup_to_first_frame/10485760/iterations:2/real_time Bare_startup_to_first_frame/10485760/iterations:2/real_time
read_docx_1MB                bench_formats    BM_ReadDocx/1/min_time:2.000                           BM_SetHtml/1/min_time:2.000
read_docx_10MB               bench_formats    BM_ReadDocx/10/min_time:2.000                          BM_SetHtml/10/min_time:2.000
read_odt_1MB                 bench_formats    BM_ReadOdt/1/min_time:2.000                            BM_SetHtml/1/min_time:2.000
read_odt_10MB                bench_formats    BM_ReadOdt/10/min_time:2.000                           BM_SetHtml/10/min_time:2.000
read_rtf_1MB                 bench_formats    BM_ReadRtf/1/min_time:2.000                            BM_SetHtml/1/min_time:2.000
read_rtf_10MB                bench_formats    BM_ReadRtf/10/min_time:2.000                           BM_SetHtml/10/min_time:2.000
read_md_1MB                  bench_formats    BM_ReadMarkdown/1/min_time:2.000                       BM_SetHtml/1/min_time:2.000
read_md_10MB                 bench_formats    BM_ReadMarkdown/10/min_time:2.000                      BM_SetHtml/10/min_time:2.000
done_formatted_1MB           bench_formats    BM_DoneFormatted_Tellora/1/min_time:2.000              BM_DoneFormatted_BareQt/1/min_time:2.000
done_formatted_10MB          bench_formats    BM_DoneFormatted_Tellora/10/min_time:2.000             BM_DoneFormatted_BareQt/10/min_time:2.000
edit_formatted_1MB           bench_formats    BM_EditFormatted_Tellora/1/min_time:2.000              BM_EditFormatted_BareQt/1/min_time:2.000
edit_formatted_10MB          bench_formats    BM_EditFormatted_Tellora/10/min_time:2.000             BM_EditFormatted_BareQt/10/min_time:2.000
EOF
)

selected=$(awk -v only="$only" '$1 ~ only' <<<"$pairs")
if [[ -z "$selected" ]]; then
    echo "bench-ratios.sh: no pair matches '$only'" >&2
    exit 2
fi

# One regex of exact names, so each binary runs once and only what the pairs need.
regex_escape() { sed -e 's/[][\\.^$*+?(){}|]/\\&/g'; }

status=0
for binary in $(awk '{print $2}' <<<"$selected" | sort -u); do
    if [[ ! -x "$bench/$binary" ]]; then
        echo "bench-ratios.sh: $bench/$binary is not built" >&2
        status=1
        continue
    fi
    names=$(awk -v b="$binary" '$2 == b {print $3; print $4}' <<<"$selected" | sort -u)
    filter="^($(regex_escape <<<"$names" | paste -sd'|'))\$"
    json=$(mktemp)
    if ! "$bench/$binary" --benchmark_filter="$filter" --benchmark_format=json >"$json" 2>/dev/null; then
        echo "bench-ratios.sh: $binary failed" >&2
        status=1
    fi
    # Milliseconds of wall time per iteration, or the MiB counter for memory pairs. A
    # binary that died leaves no valid JSON: its pairs report no result.
    values=$(jq -r '.benchmarks[]
        | select(.run_type == "iteration")
        | [.name,
           (if .MiB != null then .MiB
            else .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit]) end),
           (.error_occurred // false)]
        | @tsv' "$json" 2>/dev/null || true)
    rm -f "$json"
    while read -r name _ tellora bare; do
        t=$(awk -F'\t' -v n="$tellora" '$1 == n && $3 == "false" {print $2}' <<<"$values")
        b=$(awk -F'\t' -v n="$bare" '$1 == n && $3 == "false" {print $2}' <<<"$values")
        if [[ -z "$t" || -z "$b" ]]; then
            echo "bench-ratios.sh: $name: no result" >&2
            status=1
            continue
        fi
        LC_ALL=C awk -v n="$name" -v t="$t" -v b="$b" \
            'BEGIN { printf "RATIO %s %.3f %.3f %.3f\n", n, t, b, (b > 0 ? t / b : 0) }'
    done < <(awk -v b="$binary" '$2 == b' <<<"$selected")
done
exit "$status"
