#pragma once
// Two network namespaces a test makes and removes itself, joined by a veth pair: the
// desktop's (10.213.7.1/24) and the phone's (10.213.7.2/24). Traffic stays between
// them; neither has a route anywhere else. Firewall rules go into the desktop's with
// nft, as ufw (iptables-nft) and firewalld (nft) put them there.
#include <QString>
#include <QStringList>

namespace orvane::test {

class NetNamespaces {
public:
    // Why namespaces cannot be made here (not root, ip or nft missing), or "".
    static QString unavailableReason();

    // `withLan` false: the desktop's namespace has only loopback, and no phone's.
    explicit NetNamespaces(bool withLan = true);
    ~NetNamespaces();
    NetNamespaces(const NetNamespaces &) = delete;
    NetNamespaces &operator=(const NetNamespaces &) = delete;

    bool ok() const { return m_ok; }
    QString error;

    // Replaces the desktop's rules with a table "orvane_test" of input and output
    // chains holding these rules (nft syntax, one per line; empty: none).
    bool setDesktopRules(const QString &inputRules, const QString &outputRules = {});

    // Runs a command in a namespace and waits for it; its exit code.
    int run(const QString &ns, const QStringList &command, QString *output = nullptr);

    QString desktop; // the namespaces' names
    QString phone;
    const QString desktopAddress = QStringLiteral("10.213.7.1");
    const QString phoneAddress = QStringLiteral("10.213.7.2");
    const QString broadcast = QStringLiteral("10.213.7.255");

private:
    bool m_ok = false;
    bool m_withLan = true;
};

// Moves the calling thread into a namespace, and back when it goes. Sockets it opens
// meanwhile live there, and so do the processes it starts.
class InNamespace {
public:
    explicit InNamespace(const QString &name);
    ~InNamespace();
    InNamespace(const InNamespace &) = delete;
    InNamespace &operator=(const InNamespace &) = delete;
    bool ok() const { return m_ok; }

private:
    int m_home = -1;
    bool m_ok = false;
};

} // namespace orvane::test
