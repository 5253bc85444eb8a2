// Feeds damaged and hostile .docx files to the reader: no crash, no undefined
// behaviour, no runaway memory, and a result that keeps the reader's promises.
#include "documentinput.h"
#include "formats/docxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file
        = fuzzinput::documentFile(data, size, {"word/document.xml", "word/styles.xml", "word/numbering.xml"});
    fuzzinput::checkResult(tellora::readDocx(file));
    return 0;
}
