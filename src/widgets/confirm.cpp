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
