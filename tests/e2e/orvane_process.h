#pragma once
// Runs the real orvane program for a test, with its own config directory.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace orvane::test {

// A stored document with one quick tile ("tile_wait" on "deck_a") on the desktop "Desk".
inline const char *kOneTileDocument = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":5},"position":0}
]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})";

class WsPeer;

class OrvaneProcess {
public:
    using Json = nlohmann::ordered_json;
    explicit OrvaneProcess(QString configDir = {});
    ~OrvaneProcess();

    // Writes a stored document (the text under "orvane.v1") before the start.
    void writeDocument(const QString &documentText);
    void writeRawPreferences(const QByteArray &bytes);
    // The stored document as the program last wrote it.
    Json savedDocument() const;

    // Starts with the arguments (plus --port restartablePort() unless they name a port)
    // and waits for the link port. A process that ran before starts afresh on the same
    // config folder.
    bool start(QStringList arguments, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Ends the process the way Ctrl-C does and waits for it.
    bool stop();
    // Ends it at once, as kill -9 does: nothing is tidied up.
    bool kill();

    int port() const { return m_port; }
    // The exit status once it has ended on its own (-1 while it runs or after a crash).
    int exitCode();
    qint64 processId() const { return m_process.processId(); }
    QString output() const; // standard output so far
    QString errors() const; // standard error so far
    // Waits until standard output holds a new pairing code and returns it.
    QString nextPairingCode(std::chrono::milliseconds limit = std::chrono::seconds(10));
    void pressEnter();
    QString url() const;

    QString configDir;
    // Further variables for the program, set before start() (e.g. ORVANE_DISCOVERY_PORT).
    QProcessEnvironment environment;
    // The soft limit on open files the program starts with, when set (kept within the hard one).
    std::optional<quint64> openFileLimit;
    // A command the program runs under (e.g. setpriv, to run it as another user), and
    // the program (ORVANE_EXE unless set, e.g. to a copy that user may run).
    QStringList launcher;
    QString program;

private:
    void collect();
    QTemporaryDir m_ownDir;
    QProcess m_process;
    QString m_out;
    QString m_err;
    int m_port = 0;
    qsizetype m_codesSeen = 0;
};

// Asks to pair as the named phone with the code; the desktop's "pairResult" (null without one).
OrvaneProcess::Json pairWithCode(WsPeer &peer, const QString &code, const char *name = "Ann");

// Stores a document of the one deck (desktop "Desk"), starts `--headless --pair` and
// pairs `phone` as "Ann" with the code it prints.
bool startPairedOnDeck(OrvaneProcess &app, WsPeer &phone, const OrvaneProcess::Json &deck);

} // namespace orvane::test
