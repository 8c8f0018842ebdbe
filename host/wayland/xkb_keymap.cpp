#include "host/wayland/xkb_keymap.h"

namespace orvane::host {

bool XkbKeymap::add(const QList<quint32> &keysyms)
{
    QList<quint32> missing;
    for (quint32 keysym : keysyms)
        if (keysym && !m_keysyms.contains(keysym) && !missing.contains(keysym))
            missing.append(keysym);
    if (m_keysyms.size() + missing.size() > kCapacity)
        return false;
    m_keysyms.append(missing);
    return true;
}

quint32 XkbKeymap::evdevCodeOf(quint32 keysym) const
{
    const qsizetype i = m_keysyms.indexOf(keysym);
    return i < 0 ? 0 : quint32(i + 1);
}

QByteArray XkbKeymap::keysymName(quint32 keysym)
{
    switch (keysym) {
    case 0xff0d: return "Return";
    case 0xff09: return "Tab";
    case 0xff08: return "BackSpace";
    case 0xffe1: return "Shift_L";
    }
    // Latin-1 keysyms are their code points, the others 0x01000000 + the code point;
    // xkbcommon reads "U" + hex as either.
    const quint32 codePoint = keysym >= 0x01000000 ? keysym - 0x01000000 : keysym;
    return "U" + QByteArray::number(codePoint, 16).toUpper().rightJustified(4, '0');
}

QByteArray XkbKeymap::text() const
{
    QByteArray codes, symbols;
    for (qsizetype i = 0; i < m_keysyms.size(); ++i) {
        const QByteArray key = "<K" + QByteArray::number(i + 1) + ">";
        codes += "  " + key + " = " + QByteArray::number(i + 9) + ";\n";
        symbols += "  key " + key + " { [ " + keysymName(m_keysyms[i]) + " ] };\n";
    }
    QByteArray text = "xkb_keymap {\n"
                      "xkb_keycodes \"orvane\" {\n  minimum = 8;\n  maximum = 255;\n"
        + codes
        + "};\n"
          "xkb_types \"orvane\" { include \"complete\" };\n"
          "xkb_compatibility \"orvane\" { include \"complete\" };\n"
          "xkb_symbols \"orvane\" {\n"
        + symbols + "};\n};\n";
    text.append('\0');
    return text;
}

} // namespace orvane::host
