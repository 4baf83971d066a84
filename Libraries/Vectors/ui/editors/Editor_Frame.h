#pragma once
// What every vector editor dialog shares: its buttons with the results OK 1, Cancel 2 and Reset 4, and
// for the kinds that offer it the preview, drawn through the canvas into the dialog's paint box,
// stoppable by the same button while the other buttons wait. A family supplies only its fields, and
// its drawing for the preview.
#include <QDialog>
#include <QImage>
#include <QWidget>

class QPushButton;
class QTimer;
class TCanvas;
class TVector;

// The picture a preview draws into.
class TPreview_Box : public QWidget {
public:
    // size: the box in logical pixels.
    TPreview_Box(QSize size, QWidget* parent);
    // A fresh white image of the box's size; the vector draws into it.
    QImage& new_image();
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

struct TEditor_Buttons {
    const char* ok_text = "OK";
    bool reset = false;
    bool preview = false;
    // Logical pixels of the paint box when there is a preview.
    QSize preview_size;
};

class TVector_Editor_Frame : public QDialog {
    Q_OBJECT
public:
    TVector_Editor_Frame(TVector& vector, const QString& caption, const TEditor_Buttons& buttons,
                         QWidget* parent = nullptr);

    // Shows the dialog modally; edit_ok, edit_cancel or edit_reset.
    int run();

    // The family lays out its controls here.
    QWidget* fields() const { return fields_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* reset_button() const { return reset_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* preview_button() const { return preview_; }
    TPreview_Box* preview_box() const { return box_; }
    bool preview_running() const { return running_; }

    // While a preview runs, Escape and the window's close button only stop it.
    void reject() override;

protected:
    // The family's preview: the fields as they stand, drawn into the canvas; it reports its own errors
    // and puts the vector back.
    virtual void draw_preview(TCanvas& canvas);
    // Asked before OK closes the dialog; false keeps it open.
    virtual bool may_close() { return true; }

private:
    void preview_clicked();
    void stop_running_preview();
    void set_buttons_enabled(bool on);

    TVector& vector_;
    QWidget* fields_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* preview_ = nullptr;
    TPreview_Box* box_ = nullptr;
    QTimer* repaint_ = nullptr;
    bool running_ = false;
    bool stop_requested_ = false;
};

// The window editors open over.
QWidget* editor_parent();
