// Feeds damaged and hostile .docx files to the reader: no crash, no undefined
// behaviour, no runaway memory, and a result that keeps the reader's promises.
#include "documentinput.h"
#include "formats/docxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzinput::readDocument(data, size, {"word/document.xml", "word/styles.xml", "word/numbering.xml"},
                                   tellora::readDocx);
}
