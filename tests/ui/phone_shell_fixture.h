#pragma once
// A phone store with three decks (one tile of each sort the shell treats apart)
// and its shell on screen, for the phone's views and pointer tests.
#include "ui_fixture.h"
#include "view_helpers.h"

#include "ui/phone/shell/phone_view_state.h"

#include <QQmlProperty>
#include <optional>

namespace orvane::test {

// Three decks: "Main" (default theme) with a shell tile, a microphone toggle, a
// shell tile that asks first, a link, a CPU reading and a tile beyond the eighth
// slot; "Neon" and "Retro" with a few tiles.
inline const char *kPhoneDecks = R"([
 {"id":"deck_main","name":"Main","icon":"layers","theme":"default","tiles":[
  {"id":"t_hello","label":"Hello","icon":"terminal","color":"violet","actionType":"shell","actionConfig":{"command":"echo hello"},"position":0},
  {"id":"t_mic","label":"Mute Mic","icon":"mic","color":"red","actionType":"muteMic","actionConfig":{},"position":1},
  {"id":"t_guard","label":"Guarded","icon":"bolt","color":"amber","actionType":"shell","actionConfig":{"command":"rm -i /tmp/scratch"},"requiresConfirmation":true,"position":2},
  {"id":"t_docs","label":"Docs","icon":"globe","color":"blue","actionType":"openUrl","actionConfig":{"url":"https://example.org"},"requiresConfirmation":true,"position":3},
  {"id":"t_cpu","label":"CPU","icon":"cpu","color":"green","actionType":"statCpu","actionConfig":{},"position":4},
  {"id":"t_far","label":"Far","icon":"star","color":"pink","actionType":"delay","actionConfig":{"ms":1},"position":9}
 ]},
 {"id":"deck_neon","name":"Neon","icon":"layers","theme":"neon","tiles":[
  {"id":"n_0","label":"Play","icon":"play","color":"violet","actionType":"media","actionConfig":{},"position":0},
  {"id":"n_1","label":"Volume","icon":"volumeUp","color":"teal","actionType":"volumeUp","actionConfig":{},"position":1},
  {"id":"n_2","label":"Mic","icon":"mic","color":"coral","actionType":"muteMic","actionConfig":{},"position":2},
  {"id":"n_5","label":"Star","icon":"star","color":"amber","actionType":"delay","actionConfig":{"ms":1},"position":5}
 ]},
 {"id":"deck_retro","name":"Retro","icon":"layers","theme":"retro","tiles":[
  {"id":"r_0","label":"Rocket","icon":"rocket","color":"blue","actionType":"delay","actionConfig":{"ms":1},"position":0},
  {"id":"r_3","label":"Bolt","icon":"bolt","color":"red","actionType":"delay","actionConfig":{"ms":1},"position":3},
  {"id":"r_6","label":"Night","icon":"moon","color":"green","actionType":"delay","actionConfig":{"ms":1},"position":6}
 ]}
])";

inline Json phoneDecksJson() { return *parseJson(QString::fromUtf8(kPhoneDecks)); }

// The stored document of either side over these decks.
inline Json phoneDeckDocument(const QString &activeDeckId = "deck_main")
{
    Json doc = uiDocument(true);
    doc["decks"] = phoneDecksJson();
    doc["activeDeckId"] = toStd(activeDeckId);
    return doc;
}

// The phone shell's content item and its view state.
inline QQuickItem *phoneShellContent(QQuickView &view) { return findItem(view, "phoneShellContent"); }

inline ui::PhoneViewState *phoneViewState(QQuickView &view)
{
    QQuickItem *content = phoneShellContent(view);
    return content ? qobject_cast<ui::PhoneViewState *>(content->property("viewState").value<QObject *>()) : nullptr;
}

// The current view; nullopt without a shell.
inline std::optional<ui::PV> phoneView(QQuickView &view)
{
    const ui::PhoneViewState *state = phoneViewState(view);
    return state ? std::optional(state->view()) : std::nullopt;
}

inline void goToView(QQuickView &view, ui::PV to) { phoneViewState(view)->go(to); }

// The toast's text while it shows, "" otherwise.
inline QString shownToast(QQuickView &view)
{
    QQuickItem *toast = findItem(view, "toast");
    return toast && toast->property("showing").toBool() ? toast->property("text").toString() : QString();
}

} // namespace orvane::test
