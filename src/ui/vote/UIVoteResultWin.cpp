/*
 * Shows a vote's tallies, offers publishing and ending to those who may manage it, and saves the
 * tallies as a JPEG. Captions, buttons and the save status are bound to the VoteResult, whose
 * refilled signal rebuilds the option rows. Clicks go back to that object, and its open state
 * shows or hides the window; a closing that begins at the window is reported back through closed.
 */
#include "ui/vote/UIVoteResultWin.h"

#include "client/core/Core.h"
#include "client/vote/Voting.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"

#include <QBuffer>
#include <QPainter>

namespace parlobox {

namespace {

constexpr int WIDTH = 520;
constexpr int BAR_HEIGHT = 10;
constexpr int JPEG_QUALITY = 100;

/// One option's result: its number and text, its count and share, and a bar of that share.
class UIVoteResultItem : public QWidget {
public:
    UIVoteResultItem(const Lang& lang, const VoteOption& item, double share) : m_item(item), m_share(share) {
        setObjectName("voteResultItem" + item.NO.str());
        auto* text = (new Label(item.NO.str() + ". " + item.option.str()))->wrapped();
        auto* count =
            new Label(lang.getStrings(item.count == 1 ? "UIVoteResultWin_Vote" : "UIVoteResultWin_Votes", item.count),
                      Label::Muted);
        // The shares are rounded one by one, so the column need not add up to 100: three options
        // with a third each read 33%, 99% in all.
        auto* percent = new Label(QString::number(qRound(share * 100)) + "%", Label::Strong);
        percent->setMinimumWidth(48);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QBoxLayout* line = row({{text, 1}, count, percent}, theme::SPACE_SMALL);
        // The gap keeps free the strip in which paintEvent() draws the bar. The track's position
        // is worked out from this height and the bottom margin below, so they have to change
        // together.
        QBoxLayout* layout = column({line, Gap{BAR_HEIGHT}}, theme::SPACE_TINY);
        layout->setContentsMargins(0, 0, 0, theme::SPACE_SMALL);
        setLayout(layout);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(0, height() - BAR_HEIGHT - theme::SPACE_SMALL, width(), BAR_HEIGHT);
        painter.setBrush(theme::CONTROL);
        painter.drawRoundedRect(track, BAR_HEIGHT / 2.0, BAR_HEIGHT / 2.0);
        // No votes, no fill. A tiny share is widened to the bar's height so that the rounded ends
        // keep their shape: 1% of a 400-wide track is 4, drawn as 10.
        if (m_share > 0) {
            QRectF filled = track;
            filled.setWidth(std::max<double>(BAR_HEIGHT, track.width() * m_share));
            painter.setBrush(theme::ACCENT);
            painter.drawRoundedRect(filled, BAR_HEIGHT / 2.0, BAR_HEIGHT / 2.0);
        }
        // The option's own colour marks the bar's start, as it did on the ballot.
        painter.setBrush(theme::readableOnDark(QColor::fromRgb(QRgb(m_item.optionColor))));
        // Inset by 2 on each side, which makes a dot of 6 in a bar of 10. A zero share gets it
        // too, on the bare track.
        painter.drawEllipse(QRectF(track.left() + 2, track.top() + 2, BAR_HEIGHT - 4, BAR_HEIGHT - 4));
    }

private:
    // A copy, so that painting does not depend on the list the row was built from.
    VoteOption m_item;
    double m_share;
};

} // namespace

UIVoteResultWin::UIVoteResultWin(PopupLayer& layer, Core& core, Voting& voting)
    : PopupWindow(layer, {core.lang, "UIVoteResultWin_Title"}), m_core(core), m_result(voting.uiVoteResultWin) {
    setObjectName("UIVoteResultWin");
    const Lang& lang = core.lang;
    m_empty = new Placeholder("bar-chart", {lang, "UIVoteResultWin_NoVote"}, {lang, "UIVoteResultWin_NoVoteDetail"});
    setBody(column({makeVoteBox(), m_empty, makeSaveStatus()}, theme::SPACE_SMALL));

    auto* btnSaveResult = new UIButton([this] {
        return m_core.lang.getString(m_result.saveState() == VoteResult::SaveState::Failed ? "UIVoteResultWin_TryAgain"
                                                                                           : "UIVoteResultWin_Save");
    });
    btnSaveResult->setObjectName("btnSaveResult");
    btnSaveResult->withIcon("download")->onClick([this] { m_result.saveResult(capture()); });
    auto* publish = new UIButton({lang, "UIVoteResultWin_Publish"});
    publish->setObjectName("publishVote");
    publish->withIcon("megaphone")->onClick([this] { m_result.publish(); });
    auto* end = new UIButton({lang, "UIVoteResultWin_End"}, UIButton::Danger);
    end->setObjectName("endVote");
    end->withIcon("stop-fill")->onClick([this] { m_result.end(); });
    auto* close = new UIButton({lang, "Public_Close"});
    close->onClick([this] { m_result.close(); });
    setButtons({btnSaveResult, Stretch{}, publish, end, close});
    bindTo(this, [=, this, &voting] {
        btnSaveResult->setEnabled(m_result.saveEnabled() && m_result.vote() != nullptr);
        publish->setVisible(m_result.mayManage());
        end->setVisible(m_result.mayManage());
        // The last vote's tallies stay on show after its end, but only a running vote can be published or ended.
        const bool running = voting.currentVote() != nullptr;
        publish->setEnabled(running);
        end->setEnabled(running);
    });
    setPreferredSize(WIDTH);

    observe(this, m_result.open, [this](bool open) { setVisible(open); });
    connect(&m_result, &VoteResult::refilled, this, [this](bool recentre) {
        showRows();
        // Only a showing brings it to the front; a ballot rebuilds it where it lies.
        if (recentre) {
            // placement() keeps the old position once the window has been opened, so a new showing
            // has to be centred here.
            centre();
            if (m_result.open())
                show();
        }
    });
    connect(this, &Popup::opened, this, [this] { m_placed = true; });
    connect(this, &Popup::closed, this, [this] { m_result.close(); });
    // This first fill has to come after makeVoteBox() and m_empty, whose widgets it uses. It
    // settles which of the two is visible before any refilled signal arrives.
    showRows();
}

QWidget* UIVoteResultWin::makeVoteBox() {
    const Lang& lang = m_core.lang;
    auto* title = (new Label([this] { return m_result.voteTitle(); }, Label::Title))->wrapped();
    auto* mode = new Label(
        [this, &lang] {
            // Any mode other than ONE_CHOICE reads as several choices.
            return lang.getString(m_result.voteMode() == Vote::ONE_CHOICE ? "UIVoteInfoWin_OneChoice"
                                                                          : "UIVoteInfoWin_SeveralChoices");
        },
        Label::Small);
    auto* ballots = new Label(
        [this, &lang] {
            return lang.getStrings("UIVoteResultWin_Ballots", m_result.vote() ? m_result.vote()->voteCount : 0);
        },
        Label::Small);
    m_voteResultTile = column({}, theme::SPACE_SMALL);
    QBoxLayout* content = column({title, row({mode, Stretch{}, ballots}), Gap{theme::SPACE_SMALL}, m_voteResultTile},
                                 theme::SPACE_TINY, theme::SPACE_LARGE);
    QFrame* box = makePanel(Surface::Well, content);
    box->setObjectName("voteBox");
    m_voteBox = box;
    return box;
}

QWidget* UIVoteResultWin::makeSaveStatus() {
    auto* status = new Label({}, Label::Small);
    status->setObjectName("saveStatus");
    bindTo(status, [this, status] {
        const VoteResult::SaveState state = m_result.saveState();
        status->setRole(state == VoteResult::SaveState::Failed ? Label::Error : Label::Small);
        status->setText(state == VoteResult::SaveState::Saving   ? m_core.lang.getString("UIVoteResultWin_Saving")
                        : state == VoteResult::SaveState::Failed ? m_core.lang.getString("UIVoteResultWin_SaveFailed")
                                                                 : QString());
        // Hidden when idle, so that an empty line takes no room in the column.
        status->setVisible(state != VoteResult::SaveState::Idle);
    });
    return status;
}

// In an 800 by 600 parent, a first opening at 520 by 300 leaves 280 by 300 spare: with a vote the
// window goes to (140, 150), without one to x 140 just below the top bar. After that it stays
// where it is.
QPoint UIVoteResultWin::placement(QSize size) const {
    const QSize spare = parentWidget()->size() - size;
    if (m_placed)
        return pos();
    // Showing a running vote centres the window; without one it opens below the top bar.
    return QPoint(spare.width() / 2, m_result.vote() ? spare.height() / 2 : toInt(m_core.model.metrics.topHeight()));
}

// Rebuilds the rows from scratch instead of updating them, then shows either the vote box or the
// placeholder, never both.
void UIVoteResultWin::showRows() {
    clearLayout(*m_voteResultTile);
    for (const VoteOption& option : m_result.rows())
        m_voteResultTile->addWidget(new UIVoteResultItem(m_core.lang, option, m_result.shareOf(option)));
    const bool hasVote = m_result.vote() != nullptr;
    m_voteBox->setVisible(hasVote);
    m_empty->setVisible(!hasVote);
}

void UIVoteResultWin::centre() {
    // The rows may just have changed, so the size is brought up to date first; the old one would
    // put the window off centre.
    adjustSize();
    if (QWidget* parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}

// Returns the vote box as JPEG data, or an empty array if the box has no area or the encoding
// fails. The save button passes either on to saveResult().
QByteArray UIVoteResultWin::capture() const {
    if (!m_voteBox || m_voteBox->size().isEmpty())
        return {};
    QImage picture(m_voteBox->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so a background is laid down before the widgets are
    // drawn over it.
    picture.fill(theme::RAISED);
    m_voteBox->render(&picture, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG", JPEG_QUALITY))
        return {};
    return jpeg;
}

} // namespace parlobox
