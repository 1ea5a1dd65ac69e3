// TPreviewForm: the preview window that shows recorded pages at 10 to 200 per cent, with zoom and paging.
#pragma once

#include "printing/RecordedReport.h"

#include <QCursor>
#include <QDialog>
#include <QWidget>

#include <functional>

class QPushButton;
class QScrollArea;

namespace qm {

// The magnifier the mouse pointer shows over the previewed page: a lens with its hot spot at the lens's centre.
const QCursor &MagnifyCursor();

// One recorded page drawn at a zoom, with a margin around it.
class TPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPage(const RecordedReport &recording, QWidget *parent = nullptr);
    void SetView(int page, double zoom);
    // The page's size in screen pixels at a zoom, without the margin.
    QSize PagePixels(double zoom) const;
    std::function<void(Qt::MouseButton)> Pressed;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const RecordedReport &recording_;
    int page_ = 0;
    double zoom_ = 100;
};

class TPreviewForm : public QDialog {
    Q_OBJECT

public:
    static constexpr double kZoomInc = 10;
    static constexpr double kMinZoom = 10;
    static constexpr double kMaxZoom = 200;
    static constexpr double kMarginPercent = 2.5;
    static constexpr int kHelpTopic = 1074;

    explicit TPreviewForm(const RecordedReport &recording, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // 1 fits the whole page, 2 the page width, any other value is that zoom in per cent; applied at the first
    // showing.
    void SetInitialZoom(int mode) { initialZoom_ = mode; }
    // Runs what the first showing runs: placement, the initial zoom, hiding the paging buttons of one page.
    void FirstActivation();

    double Zoom() const { return zoom_; }
    void SetZoom(double percent);
    void ZoomIn() { SetZoom(zoom_ + kZoomInc); }
    void ZoomOut() { SetZoom(zoom_ - kZoomInc); }
    void FitWidth();
    void FitPage();
    // The current page, from 0.
    int CurrentPage() const { return page_; }
    int PageCount() const { return recording_.PageCount(); }
    // The pages shown.
    const RecordedReport &Recording() const { return recording_; }
    void GoToPage(int page);
    bool NavigationVisible() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateView();
    void MousePressed(Qt::MouseButton button);
    void SavePlacementNow();

    const RecordedReport &recording_;
    TPreviewPage *pageView_ = nullptr;
    QScrollArea *box_ = nullptr;
    QList<QPushButton *> navigation_;
    int initialZoom_ = 1;
    double zoom_ = 100;
    int page_ = 0;
    bool activated_ = false;
};

} // namespace qm
