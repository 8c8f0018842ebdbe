#pragma once
// What the headless desktop tells the person starting it, once the store is ready:
// where phones connect, then a pairing code (with --pair, or at a terminal while no
// phone is paired) or the paired phones. At a terminal, and with --pair, Enter makes
// a new code. Without a terminal nothing waits for a key and no code is printed.
#include <QObject>

namespace orvane {

class AppStore;

// True when a person reads the output and may press keys: standard input and output
// are a terminal and this process is in its foreground (a background read would stop it).
bool attachedToTerminal();

class TerminalGuide : public QObject {
public:
    TerminalGuide(AppStore &store, bool pairAsked, bool atTerminal);
    ~TerminalGuide() override;

private:
    void greet();
    void watchKeys();
    void showNewCode();
    // While a code is on screen, one retired for wrong guesses is replaced and printed.
    void openPairingView();

    AppStore &m_store;
    const bool m_pairAsked;
    const bool m_atTerminal;
    bool m_viewOpen = false;
};

} // namespace orvane
