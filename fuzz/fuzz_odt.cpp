// Feeds damaged and hostile .odt files to the reader: no crash, no undefined behaviour,
// no runaway memory, and a result that keeps the reader's promises.
#include "documentinput.h"
#include "formats/odtreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzinput::readDocument(data, size, {"content.xml", "styles.xml", "META-INF/manifest.xml"},
                                   tellora::readOdt);
}
