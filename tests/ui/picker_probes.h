#pragma once
// The colour dialog and the hotkey field loaded on their own, with an owner that
// records what they hand on (and, for the field, passes the values back in as the
// inspector does).
#include "module_view.h"
#include "view_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test {

inline constexpr const char *kColorDialogProbe = R"(
import QtQuick
import Orvane
Rectangle {
    id: root
    color: "#1C1F24"
    property string selected: ""
    property int selections: 0
    function openWith(colour) { dialog.openWith(colour) }
    ColorPickerDialog {
        id: dialog
        objectName: "colorDialog"
        onColorSelected: text => { root.selected = text; root.selections += 1 }
    }
}
)";

inline constexpr const char *kHotkeyFieldProbe = R"(
import QtQuick
import Orvane
Rectangle {
    id: root
    color: OV.desktopPanel
    property bool macKeys: false
    property string lastEdited: ""
    property int edits: 0
    HotkeyField {
        id: field
        x: 24
        y: 24
        width: 360
        macKeys: root.macKeys
        onEdited: values => {
            root.lastEdited = JSON.stringify(values)
            root.edits += 1
            const names = {hotkeyKey: "hotkeyKey", hotkeyCmd: "cmd", hotkeyShift: "shift",
                           hotkeyOpt: "opt", hotkeyCtrl: "ctrl"}
            for (const key in values)
                field[names[key]] = values[key]
        }
    }
}
)";

struct ProbeView {
    ProbeView(const char *qml, QSize size) { view = showModuleQml(ui::StoreBridge::store(), qml, dir, size); }

    QObject *root() const { return view->rootObject(); }
    // Anything in the window, the dialogs in its overlay included.
    QObject *named(const char *name) const { return findNamed(view->contentItem(), QString::fromUtf8(name)); }
    QVariant property(const char *objectName, const char *property) const
    {
        QObject *object = named(objectName);
        EXPECT_TRUE(object) << objectName;
        return object ? object->property(property) : QVariant();
    }

    // The colour dialog's owner.
    void openWith(const QVariant &colour) { QMetaObject::invokeMethod(root(), "openWith", Q_ARG(QVariant, colour)); }
    QString selected() const { return root()->property("selected").toString(); }
    int selections() const { return root()->property("selections").toInt(); }

    // The hotkey field's owner.
    QJsonObject lastEdited() const
    {
        return QJsonDocument::fromJson(root()->property("lastEdited").toString().toUtf8()).object();
    }
    int edits() const { return root()->property("edits").toInt(); }
    QString fieldText() const { return property("hotkeyCapture", "fieldText").toString(); }

    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
};

// The five values a captured combination hands on.
inline QJsonObject hotkeyValues(const char *key, bool cmd, bool shift, bool opt, bool ctrl)
{
    return {{"hotkeyKey", key}, {"hotkeyCmd", cmd}, {"hotkeyShift", shift}, {"hotkeyOpt", opt}, {"hotkeyCtrl", ctrl}};
}

} // namespace orvane::test
