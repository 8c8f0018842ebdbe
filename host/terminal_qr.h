#pragma once
#include <QString>

namespace orvane {

// The text drawn as a QR code with Unicode half blocks, two modules per character
// row, with a quiet zone; empty when the text cannot be encoded.
QString terminalQr(const QString &text);

} // namespace orvane
