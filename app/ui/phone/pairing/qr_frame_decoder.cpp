#include "ui/phone/pairing/qr_frame_decoder.h"

#include <ZXing/ReadBarcode.h>

namespace orvane::ui {

QString decodeQrText(const QImage &picture, const QRect &window)
{
    const QRect area = window.intersected(picture.rect());
    if (picture.isNull() || area.isEmpty())
        return {};
    QImage grey = picture.copy(area);
    if (grey.width() > kMaxDecodeSide || grey.height() > kMaxDecodeSide)
        grey = grey.scaled(kMaxDecodeSide, kMaxDecodeSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grey = grey.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid() && !result.text().empty())
            return QString::fromStdString(result.text());
    }
    return {};
}

} // namespace orvane::ui
