#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// While a short run goes, the window takes no input that could start another action, as a modal
// box holds it, all but that for the one control let through (Stop). Pointer input (clicks, the
// wheel, touches, context menus) aimed at what the window showed then is dropped; keys typed
// ahead are kept and handed to the window in their order once the run has ended, as a window
// busy in its own thread would get them from the display. The window goes on repainting,
// following the pointer and answering the desktop, and its close still arrives.
class TInputHold : public QObject
{
public:
    TInputHold(QWidget *window, QWidget *letThrough);

    // Counted: the input comes back once every Hold has had its Release.
    void Hold();
    void Release();
    bool IsHolding() const { return FHolds > 0; }
    // The keys typed ahead go: the user has stopped what they were typed behind, or closed.
    void DropKeys();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A key as the display gave it, to give again.
    struct THeldKey
    {
        QEvent::Type Type;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode;
        quint32 VirtualKey;
        quint32 NativeModifiers;
        QString Text;
        bool AutoRepeat;
        ushort Count;
        quint64 Timestamp;
    };

    void GiveKeysBack();
    void Filter(bool on);

    QWidget *FWindow;
    QWidget *FLetThrough;
    int FHolds = 0;
    QList<THeldKey> FKeys;
    bool FFiltering = false;
    bool FGiving = false;
};
