#include "widgets/confirm.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace {
QList<bool> &PresetAnswers()
{
    static QList<bool> answers;
    return answers;
}

QList<TUnsavedAnswer> &PresetUnsavedAnswers()
{
    static QList<TUnsavedAnswer> answers;
    return answers;
}

QStringList &Asked()
{
    static QStringList asked;
    return asked;
}
} // namespace

bool Confirm(QWidget *parent, const QString &text, TDefaultAnswer defaultAnswer, const QString &yes,
             const QString &no)
{
    Asked().append(text);
    if (!PresetAnswers().isEmpty())
        return PresetAnswers().takeFirst();
    QMessageBox box(QMessageBox::Question,
                    QCoreApplication::translate("TMainForm", "Veskara Settings"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // A name with tags or entities in it is shown as it will run, not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultAnswer == TDefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    if (!yes.isEmpty())
        box.button(QMessageBox::Yes)->setText(yes);
    if (!no.isEmpty())
        box.button(QMessageBox::No)->setText(no);
    // The window behind the box is not always made active again as the box closes, and its
    // focus is then nowhere: it goes back to the control the question came from.
    const QPointer<QWidget> from = QApplication::focusWidget();
    // Closing the box by its frame or Escape counts as No.
    const bool answeredYes = box.exec() == QMessageBox::Yes;
    if (from != nullptr) {
        from->activateWindow();
        from->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answeredYes;
}

TUnsavedAnswer AskAboutUnsaved(QWidget *parent, const QString &text)
{
    Asked().append(text);
    if (!PresetUnsavedAnswers().isEmpty())
        return PresetUnsavedAnswers().takeFirst();
    QMessageBox box(QMessageBox::Question,
                    QCoreApplication::translate("TMainForm", "Veskara Settings"), text,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("FUnsavedQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *saveAll = box.addButton(QCoreApplication::translate("TMainForm", "Save all"),
                                         QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QCoreApplication::translate("TMainForm", "Discard"),
                                         QMessageBox::DestructiveRole);
    QPushButton *cancel =
        box.addButton(QCoreApplication::translate("TMainForm", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == saveAll)
        return TUnsavedAnswer::SaveAll;
    if (box.clickedButton() == discard)
        return TUnsavedAnswer::Discard;
    return TUnsavedAnswer::Cancel;
}

void SetUnsavedAnswers(const QList<TUnsavedAnswer> &answers)
{
    PresetUnsavedAnswers() = answers;
}

void SetConfirmAnswers(const QList<bool> &answers)
{
    PresetAnswers() = answers;
}
QStringList AskedConfirmations()
{
    return Asked();
}
void ClearAskedConfirmations()
{
    Asked().clear();
}
