#pragma once

#include <QImage>
#include <QString>

namespace tellora {

// The text as a QR code (libqrencode, error correction level M), black modules on white
// with the four-module quiet zone scanners need, each module `scale` pixels square.
// A null image when the text does not fit a QR code.
QImage qrCodeImage(const QString &text, int scale);

} // namespace tellora
