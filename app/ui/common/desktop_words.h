#pragma once
// What the phone's texts call the desktop: "Mac" only for a Mac, otherwise
// "computer", or the computer's own name where a name reads better ("Wake Vm").
#include <QString>
#include <optional>

namespace orvane::ui {

struct DesktopWords {
    bool mac = false;
    QString noun;   // "Mac" or "computer": "Pair with computer", "Pair a new computer"
    QString called; // "Mac", the computer's name, or "the computer": "Wake Vm", "Type on Vm"

    // "Mac screen", "Vm’s screen", "the computer’s screen".
    QString screen() const;
    bool operator==(const DesktopWords &) const = default;
};

// `os`: what the desktop said it runs ("mac", "linux"; none when it said nothing);
// `name`: its name as the phone knows it ("Mac" and "My Mac" are placeholders).
DesktopWords desktopWords(const std::optional<QString> &os, const QString &name);

} // namespace orvane::ui
