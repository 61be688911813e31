#include "ui/wall/UIVideoLayoutArea.h"

#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/wall/UIMonitoringVideoLayout.h"
#include "ui/wall/UIVideoListItem.h"

#include <QStackedLayout>

namespace parlobox {

namespace {

/// A picture keeps this far from its cell's edge, so that rounded neighbours do not touch.
constexpr int CELL_PADDING = 2;

} // namespace

UIVideoLayout::UIVideoLayout(const WallContext& context, WallArea& area, const QColor& backdrop, QWidget* parent)
    : QWidget(parent), m_context(context), m_area(area), m_backdrop(backdrop) {
    const auto inputs = [this] { return std::pair(m_area.layoutBox(), m_context.core.model.live.videosTile()); };
    observe(this, inputs, [this](const auto&) { arrange(); });
}

void UIVideoLayout::arrange() {
    const Grid* grid = m_area.layoutBox();
    if (!grid || size().isEmpty())
        return;
    const QSize unit = m_area.kind.unit(*grid, size(), m_context.core.model.live.videosTile() == 1);
    const std::vector<QRect> rects = cellRects(*grid, size(), unit, m_area.kind.gap);
    while (m_cells.size() < rects.size())
        m_cells.push_back(makeCell(int(m_cells.size()) + 1));
    for (size_t index = 0; index < m_cells.size(); ++index) {
        const QRect rect = index < rects.size() ? rects[index] - (QMargins() + CELL_PADDING) : QRect();
        if (rect.isValid())
            m_cells[index]->setGeometry(rect);
        m_cells[index]->setVisible(rect.isValid());
    }
}

UIVideoListItem* UIVideoLayout::makeCell(int slot) {
    auto* cell = new UIVideoListItem(m_context, *m_area.allCells()[slot - 1], this);
    cell->setObjectName("video" + QString::number(slot));
    cell->setCorners(theme::RADIUS_SMALL, m_backdrop);
    return cell;
}

UIVideoLayoutArea::UIVideoLayoutArea(const WallContext& context, WallArea& area, const QColor& backdrop,
                                     QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* waiting = new Placeholder;
    waiting->showLoading({context.core.lang, "UIVideoLayoutArea_Preparing"});
    QWidget* layoutBox = new UIVideoLayout(context, area, backdrop);
    QWidget* monitoring = new UIMonitoringVideoLayout(context, area, backdrop);

    auto* vsStack = new QStackedLayout(this);
    for (QWidget* page : {static_cast<QWidget*>(waiting), layoutBox, monitoring})
        vsStack->addWidget(page);
    const auto page = [=, &area]() -> QWidget* {
        if (!area.layoutBox())
            return waiting;
        return area.isMonitored() ? monitoring : layoutBox;
    };
    observe(this, page, [vsStack](QWidget* current) { vsStack->setCurrentWidget(current); });
}

UIVideos::UIVideos(const WallContext& context, QWidget* parent)
    : UIVideoLayoutArea(context, context.wall.uiVideosLayoutArea, theme::WINDOW, parent) {
    setContentsMargins(QMargins() + theme::SPACE_SMALL);
}

} // namespace parlobox
