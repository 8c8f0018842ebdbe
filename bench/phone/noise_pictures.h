#pragma once
// Pictures that really decode and do not compress: noise, PNG or JPEG, grown until
// their Base64 text reaches the size asked for.
#include <string>

namespace orvane::bench {

// `seed` picks the noise, so different seeds give different pictures.
std::string noisePictureBase64(unsigned seed, const char *format, int base64Bytes);

} // namespace orvane::bench
