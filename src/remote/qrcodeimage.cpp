/*
 * Encodes text with libqrencode and paints the resulting modules into a one-bit image.
 */
#include "remote/qrcodeimage.h"

#include <qrencode.h>

#include <memory>

namespace tellora {

QImage qrCodeImage(const QString &text, int scale)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest size that fits; the pointer frees the code on
    // each way out.
    const std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int kQuietZone = 4;
    // The margin counts on both sides: 21 modules become 29, or 116 pixels at scale 4.
    const int modules = code->width + 2 * kQuietZone;
    QImage image(modules * scale, modules * scale, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // A new QImage holds undefined pixels, so the white background must be painted.
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each byte is the module's colour (1 dark).
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel((x + kQuietZone) * scale + dx, (y + kQuietZone) * scale + dy, 1);
            }
        }
    }
    return image;
}

} // namespace tellora
