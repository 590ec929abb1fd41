#pragma once

// The pieces every page and the frame are made of, so each control of a kind looks and reads
// the same wherever it stands. The window's own builders (AddButton, AddReportList,
// AddOutputPane) are TMainForm methods, defined in builders.cpp beside these.

#include <QMargins>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// Buttons, the tab strip and scroll bars keep the toolkit's look in both colour sets: pinning
// their palette stops them from inheriting the window's colours.
void KeepToolkitLook(QWidget *widget);
QWidget *NewPanel(QWidget *parent, const QString &name, const QString &accessibleName);
// A page of the tab widget. It asks for the least height it can do with at a width, so the
// window can be made as low as that; the page's list or pane takes whatever height is left.
QWidget *NewPage(const QString &name, const QString &accessibleName);
// Labels show the tool's texts as they are, never as HTML, and whole or as one elided line. A
// screen reader reads a label's text as its name, so the label gets none of its own; what it is
// for, when that helps, goes to its description.
QLabel *NewLabel(QWidget *parent, const QString &name, const QString &purpose, bool bold = false);
QVBoxLayout *NewColumn(QWidget *owner, const QMargins &margins, int spacing);
QHBoxLayout *NewRow(QWidget *owner);
// An edit that fills its row left of the row's buttons.
QLineEdit *NewLineEdit(QWidget *row, const QString &name, const QString &accessibleName);
// The row's filling control takes the space the buttons leave to their left.
void FillRow(QWidget *row, QWidget *filler);
