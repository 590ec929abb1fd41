#pragma once

#include "core/recordmodel.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListView;
struct TColourSet;

// The values a setting's kind names, when they are too many for a menu: a popup list under a
// filter field. Typing narrows the list to the values that hold the text, in any case; Down goes
// into the list, Enter or a click takes a value, Escape closes it. The value the setting has now
// is marked, and in view and current when it opens.
class TValuePicker : public QFrame
{
    Q_OBJECT

public:
    explicit TValuePicker(QWidget *parent);

    // Opened under anchor (above it where the screen has no room below), without a loop of its
    // own: a live run going on is not held up while it is open.
    void Open(const QWidget *anchor, const QStringList &values, const QString &current);
    void ApplyColours(const TColourSet &colours);

Q_SIGNALS:
    void Picked(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TValueRows;

    void FilterEditChanged();
    void Take(const QModelIndex &row);

    QLineEdit *FFilterEdit = nullptr;
    QListView *FList = nullptr;
    TValueRows *FValues = nullptr;
    TRecordFilter<QString> *FShown = nullptr;
    QColor FEdge;
};
