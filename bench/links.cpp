// The pointer over a long word of a pane: the time a move takes to find the address under it,
// for the words that plain-text rules for addresses read worst, beside a long address of letters
// of the same length for scale.
#include "bench.h"

#include "widgets/outputpane.h"

#include <QMouseEvent>

namespace {

// The word of that shape, length characters long or a little more.
QString Word(const QString &shape, long length)
{
    const QString address = QStringLiteral("https://a.example/");
    const auto repeated = [length](const QString &piece) {
        return piece.repeated(qsizetype(length) / piece.size() + 1);
    };
    if (shape == u"closers")
        return address + repeated(QStringLiteral(")"));
    if (shape == u"closers-and-stops")
        return address + repeated(QStringLiteral(")."));
    if (shape == u"unclosed-hosts")
        return repeated(QStringLiteral("https://["));
    return address + repeated(QStringLiteral("x"));
}

// Milliseconds per move over the word's first characters.
double HoverMs(TOutputPane &pane, const QString &word, int moves)
{
    pane.setPlainText(word);
    pane.ScrollTo(0);
    Settle();
    QWidget *viewport = pane.viewport();
    // Two characters, so that each move is one the pane has to look at anew.
    const QPoint points[2] = {pane.CharacterRect(9).center(), pane.CharacterRect(12).center()};
    const double start = NowMs();
    for (int i = 0; i < moves; ++i) {
        const QPoint &at = points[i % 2];
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    const double each = (NowMs() - start) / moves;
    Settle();
    return each;
}

} // namespace

int RunHover(const QString &shape, long length)
{
    TOutputPane pane(nullptr, 0);
    pane.resize(800, 600);
    ShowAndWait(&pane);
    const int turns = gQuick ? 1 : 9;
    const int moves = gQuick ? 2 : 20;
    QList<double> ours;
    QList<double> baseline;
    for (int turn = 0; turn < turns; ++turn) {
        ours.append(HoverMs(pane, Word(shape, length), moves));
        baseline.append(HoverMs(pane, Word(QStringLiteral("letters"), length), moves));
    }
    Value("hover_ours", Median(ours));
    Value("hover_base", Median(baseline));
    return 0;
}
