#pragma once
// The GIPHY API key the GIF picker uses: the one typed into the picker, kept in the
// preferences file (owner-only) under its own key, else the GIPHY_API_KEY
// environment variable (which the ".env" asset may set). No key is built in.
#include <QString>

namespace orvane {
class PreferencesStore;
}

namespace orvane::ui {

class GiphyApiKey {
public:
    // Without preferences (no store in this process) a typed key lasts for this run.
    explicit GiphyApiKey(PreferencesStore *prefs) : m_prefs(prefs) {}

    QString current() const;
    bool hasTyped() const { return !typed().isEmpty(); }
    // Keeps a typed key; an empty text forgets it (GIPHY_API_KEY applies again).
    // False, keeping nothing, for a text that cannot be a key.
    bool keep(const QString &text);

    // Letters, digits, "-" and "_", as the service issues them; nothing that could
    // change the request it is put into. The service's keys are 32 long: a word or
    // two meant as a search is not taken for one.
    static bool looksLikeKey(const QString &text);
    static constexpr qsizetype kMinKeyLength = 20;

private:
    QString typed() const;

    PreferencesStore *m_prefs;
    QString m_typedThisRun;
};

} // namespace orvane::ui
