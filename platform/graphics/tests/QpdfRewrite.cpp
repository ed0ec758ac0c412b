/*
 * Loads a PDF from memory, sets keys on its first page and returns the rewritten document as
 * bytes.
 */
#include "QpdfRewrite.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

std::vector<std::uint8_t> rewritten(const std::vector<std::uint8_t>& pdf, int rotate, const char* cropBox)
{
    QPDF q;
    // qpdf reads from the caller's bytes without copying them, so they must outlive the write
    // below.
    q.processMemoryFile("in", reinterpret_cast<const char*>(pdf.data()), pdf.size());
    auto page = q.getAllPages().at(0);
    if (rotate)
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
    if (cropBox)
        page.replaceKey("/CropBox", QPDFObjectHandle::parse(cropBox));
    QPDFWriter w(q);
    w.setOutputMemory();
    w.write();
    auto buffer = w.getBufferSharedPointer();
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}
