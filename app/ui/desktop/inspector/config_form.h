#pragma once
// What the configuration form of a tile shows: one field per configuration key the
// tile's kind reads, with its label, hint, starting text and, for lists, the choices
// and the one shown as chosen. The form view draws these; edits come back by key.
#include "models/deck.h"
#include "models/tile.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

namespace orvane::ui {

struct FormChoice {
    QString value;
    QString label;
    QString icon;  // kind lists only
    QString group; // kind lists only: the title of the kind's group
};

struct FormField;

// One macro step: its kind (an index into stepKindChoices(), -1 when not offered) and
// the nested form of its configuration.
struct FormStep {
    int kindIndex = -1;
    std::vector<FormField> fields;
};

struct FormField {
    // note: a line of text, nothing to edit; toggle: a switch (`hasValue` is its state).
    enum class Kind { text, number, choice, password, folder, hotkey, steps, toggle, note, suggest };
    Kind kind = Kind::text;
    std::string key;
    QString label;
    QString hint;
    bool mono = false;
    bool multiline = false;
    QString text;              // starting text; a password field always starts empty
    bool hasValue = false;     // password: a value is stored; toggle: on
    QList<FormChoice> choices; // choice
    int chosen = -1;           // choice: the entry shown as chosen, or -1
    Json hotkey;               // hotkey: the five hotkey keys as stored
    std::vector<FormStep> steps;
    QString suggestions; // suggest: the list offered beside the typed text ("obsScenes", "obsInputs")
};

// The kinds a tile can be turned into: the first catalogue entry of each kind, by
// group (action_groups.h) and in catalogue order within one, labelled "Media" for
// media (the 34 built-in kinds; a plugin's actions come from the palette).
const QList<FormChoice> &kindChoices();
// The same without macro: the kinds a macro step can take (33 entries).
const QList<FormChoice> &stepKindChoices();
int kindChoiceIndex(const QList<FormChoice> &choices, ActionType type);

// The form for the tile; `decks` fill the "Go to deck" list.
std::vector<FormField> configForm(const Tile &tile, const QList<Deck> &decks);

// The value a choice field stores for entry `index`; empty when out of range.
QString choiceValue(const FormField &field, int index);

// The field of `key` in the form, or nullptr.
const FormField *fieldOf(const std::vector<FormField> &form, const std::string &key);

// The form as QML reads it: a list of maps with the members named as above
// ("kind" as text: "text", "number", …).
QVariantList formToVariant(const std::vector<FormField> &form);
QVariantList choicesToVariant(const QList<FormChoice> &choices);

} // namespace orvane::ui
