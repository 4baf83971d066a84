#pragma once
// "Image converter": shows the picture being turned into vectors, with the phase of the work and a
// progress bar above it. The caller shows it, converts, hands the vectors over and closes it.
#include <QDialog>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class TData_Vector;

class TBitmap_Form : public QDialog {
    Q_OBJECT
public:
    explicit TBitmap_Form(QWidget* parent = nullptr);

    // The picture of a file; EInvalidGraphic when it cannot be loaded as one.
    void load_file(const std::string& path);
    // The clipboard's picture; EInvalidGraphic when there is none.
    void load_image(const QImage& image);

    // "Red", "Green", "Blue" or the one "Converted Image", showing each phase as it runs; the bar is
    // back at 0 afterwards. EInvalidGraphic for a picture without pixels.
    std::vector<std::unique_ptr<TData_Vector>> convert();

    QLabel* picture() const { return picture_; }
    QLabel* phase() const { return phase_; }
    QProgressBar* progress() const { return progress_; }

signals:
    // Every report of the converter, as shown.
    void progressed(const QString& phase, int percent);

private:
    QImage image_;
    QLabel* picture_;
    QLabel* phase_;
    QProgressBar* progress_;
};
