/*
 * Shows the live camera picture, lets the user pick a camera and takes a photo under the typed
 * title. The CamPhoto model holds the state: its isOpen drives visibility, and dismissing the
 * window closes the model, which in turn hides the window. Each opening refills the camera
 * buttons, empties the title and restores the full size. The window can also shrink to a bar, and
 * then placement() and m_tmp decide between the corner and the earlier position.
 */
#include "ui/files/UICamPhotoWin.h"

#include "client/core/Core.h"
#include "client/files/CamPhoto.h"
#include "platform/media/Camera.h"
#include "platform/media/VideoViewer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/TextField.h"

#include <QButtonGroup>
#include <QPainter>
#include <QRadioButton>
#include <QStackedLayout>

namespace parlobox {

namespace {

constexpr int MINIMISED_WIDTH = 220;

/// Paints what the camera sees, kept in proportion.
class Preview : public QWidget {
public:
    // Repaints whenever the viewer reports a new frame, and moves the viewer to the new source
    // when the observed camera changes.
    explicit Preview(const Observable<Camera*>& camera) {
        connect(&m_viewer, &VideoViewer::frameChanged, this, qOverload<>(&QWidget::update));
        observe(this, camera, [this](Camera* source) { m_viewer.attach(source); });
    }

protected:
    // The viewer works in device pixels, so the widget's logical size is multiplied by the pixel
    // ratio to keep the picture sharp on dense screens.
    void resizeEvent(QResizeEvent*) override { m_viewer.setSize(size() * devicePixelRatio(), Qt::KeepAspectRatio); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme::WINDOW);
        // Before the first frame there is nothing to draw, and the background alone stays.
        QImage frame = m_viewer.frame();
        if (frame.isNull())
            return;
        // With the ratio set, the frame measures itself in logical pixels and can be centred in
        // the widget. At ratio 2 a frame of 960 x 720 counts as 480 x 360, and in a widget of 640
        // x 400 it starts at (80, 20).
        frame.setDevicePixelRatio(devicePixelRatio());
        const QSize shown = frame.deviceIndependentSize().toSize();
        painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), frame);
    }

private:
    VideoViewer m_viewer;
};

} // namespace

UICamPhotoWin::UICamPhotoWin(PopupLayer& layer, Core& core, CamPhoto& photo)
    : PopupWindow(layer, {core.lang, "UICamPhotoWin_Title"}),
      m_core(core),
      m_photo(photo),
      m_content(new QWidget),
      m_cameras(new QHBoxLayout),
      m_camRbg(new QButtonGroup(this)),
      m_tiName(new TextField({core.lang, "UICamPhotoWin_InputHeader"})) {
    setObjectName("UICamPhotoWin");
    m_tiName->setObjectName("tiName");
    m_cameras->setSpacing(theme::SPACE);
    // The ids are the camera indices given in fillCameras. idClicked comes from clicks only, so
    // checking a button in code does not select a camera again.
    connect(m_camRbg, &QButtonGroup::idClicked, this, [&photo](int index) { photo.selectCamera(index); });

    auto* tip = new Label({core.lang, "UICamPhotoWin_Photographing"}, Label::Accent);
    tip->setObjectName("photographTip");
    bindTo(tip, [tip, &photo] { tip->setVisible(photo.photographTip()); });
    auto* take = new UIButton({core.lang, "UICamPhotoWin_TakePhoto"}, UIButton::Primary);
    take->setObjectName("btnDefault");
    take->withIcon("camera-fill")->onClick([this] { m_photo.takePhoto(m_tiName->text().trimmed()); });
    // A photo needs a camera, and a second one cannot start while the first is being taken.
    bindTo(take, [take, &photo] { take->setEnabled(photo.camCP() && !photo.photographingFlag()); });
    // Enter in the title goes through the button, and click() does nothing on a disabled button,
    // so the same conditions hold for both ways.
    connect(m_tiName, &TextField::submitted, take, &QPushButton::click);

    m_content->setLayout(column({{makePreview(), 1}, m_cameras, row({{m_tiName, 1}, take}), tip}, theme::SPACE));
    setBody(column({m_content}, 0));

    auto* resetBox = new IconButton(
        "dash-lg", [this, &core] { return core.lang.getString(m_minimised ? "Public_Maximize" : "Public_Minimize"); });
    resetBox->setObjectName("resetBox");
    // The state changes before the icon is chosen, so the icon shows what the next press will do.
    resetBox->onClick([this, resetBox] {
        setMinimised(!m_minimised);
        resetBox->withIcon(m_minimised ? "window" : "dash-lg");
    });
    addHeaderWidget(resetBox);

    observe(this, photo.isOpen, [this](bool open) {
        if (open) {
            fillCameras();
            m_tiName->clear();
            setMinimised(false);
        }
        setVisible(open);
    });
    // When the model was closed first, isOpen is already false and close() is not called a second
    // time.
    connect(this, &Popup::closed, this, [&photo] {
        if (photo.isOpen())
            photo.close();
    });
}

QWidget* UICamPhotoWin::makePreview() {
    const QSize size = m_photo.photoSize();
    auto* preview = new Preview(m_photo.camCP);
    // The photo's proportions are fitted into 480 x 360: a photo size of 1920 x 1080 gives a
    // minimum of 480 x 270, and 320 x 240 is enlarged to 480 x 360.
    preview->setMinimumSize(size.scaled(QSize(480, 360), Qt::KeepAspectRatio));
    auto* none = new Placeholder("camera-video-off", {m_core.lang, "UICamPhotoWin_NoCamera"});
    auto* area = new QWidget;
    area->setObjectName("camPhotoUI");
    auto* stack = new QStackedLayout(area);
    stack->addWidget(preview);
    stack->addWidget(none);
    bindTo(area, [=, this] { stack->setCurrentWidget(m_photo.camCP() ? static_cast<QWidget*>(preview) : none); });
    return area;
}

// Rebuilds the camera buttons from the model's list. The trailing stretch is cleared along with
// the buttons, so it is added again at the end.
void UICamPhotoWin::fillCameras() {
    clearLayout(*m_cameras);
    // The group keeps its own list apart from the layout, so the old buttons must leave it too, or
    // their ids could clash with those of the new ones.
    for (QAbstractButton* button : m_camRbg->buttons())
        m_camRbg->removeButton(button);
    for (const DeviceChoice& choice : m_photo.camData) {
        QRadioButton* button = makeRadioButton(choice.label);
        button->setChecked(choice.index == m_core.model.settings.camIndex());
        m_camRbg->addButton(button, choice.index);
        m_cameras->addWidget(button);
    }
    m_cameras->addStretch();
}

void UICamPhotoWin::setMinimised(bool minimised) {
    // Only the step from normal to minimised stores the position. Minimising again while it is a
    // bar would otherwise overwrite it with the corner.
    if (minimised && !m_minimised)
        m_tmp = pos();
    m_minimised = minimised;
    // Content and width are settled before adjustSize(), and the move comes last, because
    // placement() needs the final height.
    m_content->setVisible(!minimised);
    setPreferredSize(minimised ? MINIMISED_WIDTH : 0);
    adjustSize();
    // Restored, and shown again, it stands where it was before it was minimised.
    move(!minimised && m_tmp ? *m_tmp : placement(size()));
}

QPoint UICamPhotoWin::placement(QSize size) const {
    // The bar sits on the lower edge: in a parent 800 high, a bar 50 high is placed at (0, 750).
    if (m_minimised)
        return {0, parentWidget()->height() - size.height()};
    return PopupWindow::placement(size);
}

void UICamPhotoWin::dismiss() {
    m_photo.close();
}

} // namespace parlobox
