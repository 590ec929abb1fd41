/*
 * Answers height-for-width queries from the page's layout, with the least height it can take
 * rather than the preferred one.
 */
#include "pages/page.h"

#include <QLayout>

TPage::TPage(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TPage::SetNames(const QString &tabName, const QString &caption)
{
    FTabName = tabName;
    setAccessibleName(caption);
}

bool TPage::hasHeightForWidth() const
{
    return layout() != nullptr;
}

int TPage::heightForWidth(int width) const
{
    if (layout() == nullptr)
        return QWidget::heightForWidth(width);
    // Without wrapping content the minimum is the same at every width, so the width is ignored.
    return layout()->hasHeightForWidth() ? layout()->totalMinimumHeightForWidth(width)
                                         : layout()->totalMinimumSize().height();
}

TTask<bool> TPage::SaveUnsaved()
{
    co_return true;
}
