// Small builders the forms share: a one-row label (in colours of its own or
// not), a label centred in a given width, a three-row command button, and the colours of a highlighted
// heading.
#pragma once

#include <cstddef>
#include <string>

#include "forms/caption.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace vornix::ui {

// A highlighted heading: reversed out of the dialog's colours.
inline constexpr int kHighlightFg = 0;
inline constexpr int kHighlightBg = 7;

inline forms::Label& AddLabel(forms::Form& f, std::string name, std::string caption, int row, int col, int width,
                              forms::Control* parent = nullptr) {
  forms::Label& l = f.Add<forms::Label>(std::move(name), row, col, 1, width, parent);
  l.SetCaption(std::move(caption));
  return l;
}

// A one-row label in colours of its own; a foreground below 0 keeps the
// container's colours.
inline forms::Label& AddColouredLabel(forms::Form& f, std::string name, std::string caption, int row, int col,
                                      int width, int fg, int bg, forms::Control* parent = nullptr) {
  forms::Label& l = AddLabel(f, std::move(name), std::move(caption), row, col, width, parent);
  if (fg >= 0) l.SetColours(fg, bg);
  return l;
}

// A label of several rows (its caption's lines split at CR LF).
inline forms::Label& AddLabelRows(forms::Form& f, std::string name, std::string caption, int row, int col, int width,
                                  int height, forms::Control* parent = nullptr) {
  forms::Label& l = f.Add<forms::Label>(std::move(name), row, col, height, width, parent);
  l.SetCaption(std::move(caption));
  return l;
}

// A label exactly as wide as its text, centred in `width` columns.
inline forms::Label& AddCentredLabel(forms::Form& f, std::string name, const std::string& caption, int row, int width,
                                     forms::Control* parent = nullptr) {
  const int len = static_cast<int>(forms::Utf32(caption).size());
  return AddLabel(f, std::move(name), caption, row, (width - len) / 2, len, parent);
}

inline forms::CommandButton& AddButton(forms::Form& f, std::string name, std::string caption, int row, int col,
                                       int width, forms::Control* parent = nullptr) {
  forms::CommandButton& b = f.Add<forms::CommandButton>(std::move(name), row, col, 3, width, parent);
  b.SetCaption(std::move(caption));
  return b;
}

// One row of a table of labels and buttons, so that a form's layout reads as
// a table: the member of `Owner` that keeps the control, its name, caption,
// place and width, and a label's colours (as AddColouredLabel's). The rows
// are created in the table's order, which is the tab order.
template <class Owner>
struct ControlRow {
  forms::Label* Owner::*label;           // a one-row label, or
  forms::CommandButton* Owner::*button;  // a three-row button
  const char* name;
  const char* caption;
  int row, col, width;
  int fg, bg;
};

template <class Owner>
constexpr ControlRow<Owner> LabelRow(forms::Label* Owner::*member, const char* name, const char* caption, int row,
                                     int col, int width, int fg = -1, int bg = -1) {
  return {member, nullptr, name, caption, row, col, width, fg, bg};
}

template <class Owner>
constexpr ControlRow<Owner> ButtonRow(forms::CommandButton* Owner::*member, const char* name, const char* caption,
                                      int row, int col, int width) {
  return {nullptr, member, name, caption, row, col, width, -1, -1};
}

// Creates the controls of `rows` on `f` (in `parent`) and keeps each in its
// member of `owner`.
template <class Owner, std::size_t N>
void AddRows(forms::Form& f, Owner& owner, const ControlRow<Owner> (&rows)[N], forms::Control* parent = nullptr) {
  for (const ControlRow<Owner>& r : rows) {
    if (r.label)
      owner.*r.label = &AddColouredLabel(f, r.name, r.caption, r.row, r.col, r.width, r.fg, r.bg, parent);
    else
      owner.*r.button = &AddButton(f, r.name, r.caption, r.row, r.col, r.width, parent);
  }
}

// The product's name box at the top of the splash and about forms.
struct Logo {
  forms::PictureBox* Picture1;
  forms::Label *Label1, *Label3;
};
inline Logo AddLogo(forms::Form& f, int col) {
  Logo logo;
  logo.Picture1 = &f.Add<forms::PictureBox>("Picture1", 0, col, 4, 30);
  logo.Picture1->SetColours(7, 1);
  logo.Picture1->SetTabStop(false);
  logo.Label1 = &AddLabel(f, "Label1", "Vornix", 0, 4, 21, logo.Picture1);
  logo.Label1->SetAlignment(forms::Align::Centre);
  logo.Label3 = &AddLabel(f, "Label3", "Device Programmer", 1, 6, 17, logo.Picture1);
  return logo;
}

// The width of a form's inside: one cell of border on each side.
inline int InsideWidth(const forms::Form& f) { return f.Bounds().width - 2; }

}  // namespace vornix::ui
