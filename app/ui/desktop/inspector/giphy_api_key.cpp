#include "ui/desktop/inspector/giphy_api_key.h"

#include "models/json.h"
#include "store/preferences_store.h"

#include <QRegularExpression>

namespace orvane::ui {

namespace {
const QString kPreferenceKey = QStringLiteral("orvane.giphy.v1");
constexpr qsizetype kMaxKeyLength = 128;
} // namespace

bool GiphyApiKey::looksLikeKey(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return text.size() >= kMinKeyLength && text.size() <= kMaxKeyLength && shape.match(text).hasMatch();
}

QString GiphyApiKey::typed() const
{
    if (!m_prefs)
        return m_typedThisRun;
    const std::optional<QString> stored = m_prefs->getString(kPreferenceKey);
    if (!stored)
        return {};
    const std::optional<Json> doc = parseJson(*stored);
    const QString key = doc && doc->is_object() ? textOf(*doc, "apiKey") : QString();
    // A hand-edited file must not put anything else into a request.
    return looksLikeKey(key) ? key : QString();
}

QString GiphyApiKey::current() const
{
    const QString key = typed();
    if (!key.isEmpty())
        return key;
    const QString fromEnv = qEnvironmentVariable("GIPHY_API_KEY").trimmed();
    return looksLikeKey(fromEnv) ? fromEnv : QString();
}

bool GiphyApiKey::keep(const QString &text)
{
    const QString key = text.trimmed();
    if (!key.isEmpty() && !looksLikeKey(key))
        return false;
    if (!m_prefs) {
        m_typedThisRun = key;
        return true;
    }
    Json doc = Json::object();
    if (!key.isEmpty())
        doc["apiKey"] = toStd(key);
    m_prefs->setStringNow(kPreferenceKey, dumpJson(doc));
    return true;
}

} // namespace orvane::ui
