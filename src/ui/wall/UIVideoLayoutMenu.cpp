#include "ui/wall/UIVideoLayoutMenu.h"

#include "client/core/Core.h"
#include "client/wall/WallArea.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"

#include <QGridLayout>
#include <QPainter>

namespace parlobox {

namespace {

constexpr QSize OPTION_SIZE(76, 76);
constexpr QRect THUMBNAIL(8, 8, 60, 42);
constexpr int MOST_IN_ONE_ROW = 5;
constexpr int OPTIONS_PER_ROW = 4;

class LayoutOption final : public UIButton {
public:
    LayoutOption(const Lang& lang, const Grid& grid) : UIButton({}, Flat), m_grid(grid) {
        setObjectName(grid.name);
        setCheckable(true);
        setFixedSize(OPTION_SIZE);
        const Caption name = [&lang, &grid] { return lang.getStrings("UIVideoLayoutMenu_Cells", grid.NUM()); };
        bindAccessibleName(this, name);
        bindToolTip(this, name);
    }

protected:
    /// The mark follows the room's layout, not the click.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent* event) override {
        UIButton::paintEvent(event);
        QPainter painter(this);
        painter.setFont(theme::font(theme::FONT_SMALL, QFont::Medium));
        painter.setPen(isChecked() ? theme::ACCENT_TEXT : theme::TEXT);
        painter.drawText(rect().adjusted(0, THUMBNAIL.bottom(), 0, 0), Qt::AlignCenter, m_grid.key());

        const int gap = m_grid.columns > MOST_IN_ONE_ROW ? 1 : 2;
        const QSize unit((THUMBNAIL.width() + gap) / m_grid.columns - gap,
                         (THUMBNAIL.height() + gap) / m_grid.rows - gap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? theme::ACCENT_TEXT : theme::TEXT_DISABLED);
        for (const QRect& cell : cellRects(m_grid, THUMBNAIL.size(), unit, gap))
            painter.drawRoundedRect(cell.translated(THUMBNAIL.topLeft()), gap, gap);
    }

private:
    const Grid& m_grid;
};

} // namespace

UIVideoLayoutMenu::UIVideoLayoutMenu(PopupLayer& layer, const Core& core, WallArea& area) : ResizeWindow(layer) {
    // Right below its button, with no gap.
    setAnchorGap(0);
    auto* options = new QGridLayout(this);
    options->setContentsMargins(QMargins() + theme::SPACE_SMALL);
    options->setSpacing(theme::SPACE_TINY);
    const int perRow = std::ssize(area.kind.grids) > MOST_IN_ONE_ROW ? OPTIONS_PER_ROW : MOST_IN_ONE_ROW;
    for (const Grid& grid : area.kind.grids) {
        auto* option = new LayoutOption(core.lang, grid);
        options->addWidget(option, options->count() / perRow, options->count() % perRow);
        bindTo(option, [option, &area, &grid] { option->setChecked(area.layoutBox() == &grid); });
        option->onClick([this, &core, &area, &grid] {
            if (core.model.self().roomAdmin() == 1)
                hide();
            area.setLayout(grid.key());
        });
    }
}

} // namespace parlobox
