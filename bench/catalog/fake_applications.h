#pragma once
// A folder tree of fake installed applications for the scan to find: .desktop
// files under a private XDG_DATA_HOME and XDG_DATA_DIRS.
#include <QString>
#include <QTemporaryDir>

namespace orvane::bench {

class FakeApplications {
public:
    // `count` entries, split between the user's and the system's folder (some in
    // sub-folders), with names in mixed case; points the XDG variables at them.
    explicit FakeApplications(int count);

    // One more application in the user's folder.
    void install(const QString &name);

private:
    QTemporaryDir m_dir;
};

} // namespace orvane::bench
