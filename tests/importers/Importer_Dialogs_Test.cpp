// The dialogs that bring numbers in, driven through their widgets on the offscreen platform: each
// hands over what its model function gives for the same input.
#include "Bitmap_Form.h"
#include "Test_Application.h"
#include "Csv_Import_Dialog.h"
#include "Data_Vector.h"
#include "Function_Import.h"
#include "Help_Pages.h"
#include "Image_Converter.h"
#include "Image_Pixel_Source.h"
#include "Insert_Text_Dialog.h"
#include "Insert_function_Dialog.h"
#include "Number_Generator.h"
#include "Numgen.h"
#include "Text_Import.h"
#include "Transform_Dialog.h"
#include "Transforms.h"
#include "User_Interface.h"
#include "Vector_Container.h"
#include "Vector_Kinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Copies a vector's elements for comparison as a whole. Vectors count from 1 to their size, so
// element 1 becomes index 0 of the result. What is read is the dimension the vector is currently
// set to.
std::vector<float> elements(TVector& vector) {
    std::vector<float> values;
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        values.push_back(static_cast<float>(vector.get_value(i)));
    return values;
}

// Gives each test an empty container, a temporary folder and a user interface that records
// messages and plays back prepared answers. The constructor makes sure the application exists
// before a test body builds its first widget.
class Importer_Dialogs : public ::testing::Test {
protected:
    Importer_Dialogs() { test_application(); }

    // Turns a plain list into a named vector, shifting from indexes that start at 0 to elements
    // that start at 1. The container takes ownership; the returned pointer only refers to the
    // vector there.
    TVector* add_data(const std::string& name, std::vector<float> values) {
        auto vector = std::make_unique<TData_Vector>(static_cast<std::int32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            vector->set_value(static_cast<std::int32_t>(i + 1), values[i]);
        vector->set_name(name);
        return container.add_vector(std::move(vector));
    }
    // The type word must be a known one, since the kind found is used without a check. The vector
    // is created with 50 as its size.
    TVector* add_kind(const std::string& type_word) {
        return container.add_vector(find_vector_kind(type_word)->create(50));
    }
    // Finds a vector's place in the container, which the tests also use as its row in the dialog's
    // list. The result is -1 when the vector is not there.
    int row_of(const TVector* vector) const {
        for (int i = 0; i < container.count(); ++i)
            if (container.find_vector_by_index(i) == vector) return i;
        return -1;
    }
    // Binary mode keeps line ends such as "\r\n" exactly as given. The unnamed stream closes at
    // the end of its statement, so the file is complete before a dialog opens it.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TRecording_User_Interface ui;
    // Declared after the recorder it refers to, so it is destroyed first.
    TScoped_User_Interface scope{ui};
    TVector_Container container;
    QTemporaryDir folder;
};

TEST_F(Importer_Dialogs, F1InEachDialogFindsItsPageOfTheGuide) {
    // The column dialog takes its file in the constructor, so the file has to exist by then.
    const std::string csv = write("a.csv", "v\n1\n2\n");
    TTransform_Dialog transform(container, nullptr);
    TInsert_Text_Dialog text;
    TInsert_function_Dialog function;
    TNumgen numgen;
    TBitmap_Form image;
    TCsv_Import_Dialog columns(csv);
    const std::pair<QWidget*, const char*> pages[] = {
        {&transform, "vectors.md"}, {&text, "importing.md"},  {&function, "importing.md"},
        {&numgen, "importing.md"},  {&image, "importing.md"}, {&columns, "importing.md"}};
    // The lookup goes by object name, not by title, so renaming a dialog object can cost it its
    // help page. The title only labels a failure.
    for (const auto& [dialog, page] : pages)
        EXPECT_EQ(help_page_for_window(dialog->objectName().toStdString()), page)
            << dialog->windowTitle().toStdString();
}

// ---- Transform vector ----

TEST_F(Importer_Dialogs, TransformProposesFunctionAndVectorAsTheNameAndEnablesTheVectorsDimensions) {
    TVector* melody = add_data("melody", {1, 2, 3});
    TVector* henon = add_kind("Henon");
    TVector* lorenz = add_kind("Lorenz");
    TTransform_Dialog dialog(container, melody);
    EXPECT_EQ(dialog.windowTitle(), "Transform vector");
    ASSERT_EQ(dialog.functions()->count(), 11);
    ASSERT_EQ(dialog.vectors()->count(), 3);
    EXPECT_FALSE(dialog.vectors()->item(0)->icon().isNull());
    EXPECT_FALSE(dialog.apply_button()->isEnabled()) << "no function chosen yet";

    dialog.functions()->setCurrentRow(0);
    EXPECT_TRUE(dialog.apply_button()->isEnabled());
    EXPECT_EQ(dialog.name_field()->text(), "Mirror (melody)");
    struct TCase {
        TVector* vector;
        // Says which of the three dimension buttons can be used: a data vector has only the middle
        // one, Henon the first two, Lorenz all three. The middle one is the only button that all
        // of them share, and it is the one checked.
        std::array<bool, 3> enabled;
        int checked;
    };
    // One dialog goes through all three vectors, so buttons and proposed name must be worked out
    // anew at each selection.
    for (const TCase& c : {TCase{melody, {false, true, false}, 1}, TCase{henon, {true, true, false}, 1},
                           TCase{lorenz, {true, true, true}, 1}}) {
        dialog.vectors()->setCurrentRow(row_of(c.vector));
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(dialog.dimension_button(d)->isEnabled(), c.enabled[d]) << c.vector->get_name() << d;
        EXPECT_TRUE(dialog.dimension_button(c.checked)->isChecked()) << c.vector->get_name();
        EXPECT_EQ(dialog.name_field()->text().toStdString(), "Mirror (" + c.vector->get_name() + ")");
    }
    // Now the function changes while Lorenz stays selected: the name has to follow both lists.
    dialog.functions()->setCurrentRow(8);
    EXPECT_EQ(dialog.name_field()->text().toStdString(), "Exp (" + lorenz->get_name() + ")");
}

TEST_F(Importer_Dialogs, ApplyKeepsTheDialogOpenAndItsResultCanBeTransformedAgain) {
    TVector* melody = add_data("melody", {1, 2, 3});
    TTransform_Dialog dialog(container, melody);
    dialog.show();
    dialog.functions()->setCurrentRow(1); // Invert
    // The click and the Escape key below each add a result, so the container grows from 1 vector
    // to 3. As the first result already has the proposed name, the second gets " 1" after it.
    QTest::mouseClick(dialog.apply_button(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The result stays 0 because applying neither accepts nor rejects the dialog.
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(&dialog, Qt::Key_Escape); // Escape applies too
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(container.count(), 3);
    EXPECT_EQ(container.find_vector_by_index(1)->get_name(), "Invert (melody)");
    EXPECT_EQ(container.find_vector_by_index(2)->get_name(), "Invert (melody) 1");
    // Inverting reverses the order: 1, 2, 3 becomes 3, 2, 1.
    EXPECT_EQ(elements(*container.find_vector_by_index(1)), (std::vector<float>{3, 2, 1}));

    // The result is in the dialog's list at once, and transforms as any vector.
    ASSERT_EQ(dialog.vectors()->count(), 3);
    dialog.vectors()->setCurrentRow(1);
    dialog.functions()->setCurrentRow(3); // Add cumulative
    EXPECT_EQ(dialog.name_field()->text(), "Add cumulative (Invert (melody))");
    // With an empty name field the result is named after the function alone.
    dialog.name_field()->clear();
    TVector* sum = dialog.apply();
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->get_name(), "Add cumulative");
    // Running sums of 3, 2, 1: 3, then 3 + 2 = 5, then 5 + 1 = 6.
    EXPECT_EQ(elements(*sum), (std::vector<float>{3, 5, 6}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importer_Dialogs, TransformReadsTheCheckedDimensionAndAddsNothingOnAnError) {
    TVector* lorenz = add_kind("Lorenz");
    TVector* zeros = add_data("zeros", {0, 1});
    TTransform_Dialog dialog(container, lorenz);
    dialog.functions()->setCurrentRow(6); // Absolute
    dialog.dimension_button(2)->setChecked(true);
    TVector* absolute = dialog.apply();
    ASSERT_NE(absolute, nullptr);
    // The vector is set to the dimension chosen in the dialog, so that get_value reads the same
    // numbers the transformation took.
    lorenz->set_dimension(2);
    for (std::int32_t i = 1; i <= lorenz->get_size(); ++i)
        ASSERT_EQ(absolute->get_value(i), static_cast<float>(std::fabs(lorenz->get_value(i)))) << i;

    dialog.vectors()->setCurrentRow(row_of(zeros));
    // The logarithm of the first element, 0, is not finite. The attempt must give null and one
    // message, and leave the container at 3 vectors: the two sources and the earlier result.
    dialog.functions()->setCurrentRow(7); // Ln
    EXPECT_EQ(dialog.apply(), nullptr);
    EXPECT_EQ(container.count(), 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("This transformation lead to ", 0), 0u) << ui.messages[0];
}

// ---- Text editor, Insert function, Number generator ----

TEST_F(Importer_Dialogs, TheTextEditorGivesTheCodesOfItsLettersAndOpensFilesByAppendingThem) {
    TInsert_Text_Dialog dialog("Abc, 1!");
    EXPECT_EQ(dialog.windowTitle(), "Text editor");
    QStringList hints;
    // Separators are actions of the toolbar too, so they are left out before the hints are
    // compared.
    for (QAction* tool : dialog.tools()->actions())
        if (!tool->isSeparator()) hints << tool->toolTip();
    EXPECT_EQ(hints,
              (QStringList{"Open text file", "Save text file", "Cut text", "Copy text", "Paste text"}));
    EXPECT_EQ(elements(*dialog.vector()), elements(*text_vector("Abc, 1!")));

    // The queued path answers the file question that open_text_file asks. The text is added at the
    // end and its line breaks are dropped: "de" and "f" arrive as "def".
    ui.files.push_back(write("more.txt", "de\r\nf\r\n"));
    dialog.open_text_file();
    EXPECT_EQ(dialog.editor()->toPlainText(), "Abc, 1!def");
    const std::string saved = folder.filePath("saved.txt").toStdString();
    ui.files.push_back(saved);
    dialog.save_text_file();
    std::ifstream in(saved, std::ios::binary);
    // Read in binary, so an added line end would show up as a difference.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Abc, 1!def");
    EXPECT_EQ(dialog.vector()->get_name(), "Text");
}

TEST_F(Importer_Dialogs, InsertFunctionGivesTheChosenFunctionOfTheTypedSize) {
    TInsert_function_Dialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Insert function");
    EXPECT_EQ(dialog.functions()->currentItem()->text(), "Sinus");
    EXPECT_EQ(dialog.size_field()->text(), "100");
    dialog.functions()->setCurrentRow(1);
    // The size is handed on as typed text; the expected vector below is likewise made from the
    // string "40".
    dialog.size_field()->setText("40");
    std::unique_ptr<TData_Vector> vector = dialog.vector();
    EXPECT_EQ(vector->get_name(), "Cosinus");
    EXPECT_EQ(elements(*vector), elements(*function_vector(TFunction_Kind::cosinus, "40")));
}

TEST_F(Importer_Dialogs, TheNumberGeneratorRelabelsItsNoiseFieldsAndGivesTheGeneratorsVector) {
    TNumgen dialog;
    EXPECT_EQ(dialog.windowTitle(), "Number generator");
    // The low field is disabled at first, because no noise is chosen yet.
    EXPECT_FALSE(dialog.low()->isEnabled());
    // The same two fields serve both kinds of noise and only change their labels: mean and
    // standard deviation for brown, low and high for white.
    dialog.noise_button(TNoise_Mode::brown)->setChecked(true);
    EXPECT_EQ(dialog.low_label()->text(), "&Mean");
    EXPECT_EQ(dialog.high_label()->text(), "&Standard deviation");
    EXPECT_TRUE(dialog.high()->isEnabled());
    dialog.noise_button(TNoise_Mode::white)->setChecked(true);
    EXPECT_EQ(dialog.low_label()->text(), "&Low");
    EXPECT_EQ(dialog.high_label()->text(), "&High");
    // Noise is switched off again so that the result can be compared with one made from fields
    // where just skip and iterations are set.
    dialog.noise_button(TNoise_Mode::none)->setChecked(true);

    // Fields are looked up by their label, including the "&" that marks the shortcut letter, so
    // changing a shortcut breaks this lookup.
    dialog.field("S&kip")->setText("3");
    dialog.field("&Iterations")->setText("2");
    dialog.accept();
    // The result passes to the caller as a unique pointer, so the vector no longer depends on the
    // dialog.
    std::unique_ptr<TData_Vector> made = dialog.take_result();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TNumber_Generator_Fields same;
    same.skip = "3";
    same.iterations = "2";
    EXPECT_EQ(elements(*made), elements(*generate_numbers(same)));
    EXPECT_EQ(made->get_size(), 14);
}

TEST_F(Importer_Dialogs, ANumberGeneratorFieldThatIsNoNumberKeepsTheDialogOpen) {
    TNumgen dialog;
    dialog.show();
    // Text that is no number must stop accept(): the dialog stays open, there is no result to
    // take, and the conversion error is reported once.
    dialog.field("&End")->setText("nine");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.take_result(), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("EConvertError: ", 0), 0u) << ui.messages[0];
}

// ---- Image converter ----

TEST_F(Importer_Dialogs, TheImageConverterShowsItsPhasesAndGivesTheConvertersVectors) {
    struct TCase {
        const char* what;
        std::vector<QColor> pixels; // beside white
        QStringList phases;
        std::vector<std::string> names;
    };
    // Black on white gives a single vector; red and blue on white give one vector for each of the
    // three colour channels. The second phase differs accordingly.
    const TCase cases[] = {
        {"one colour", {Qt::black}, {"Scanning", "Bitmap to vector"}, {"Converted Image"}},
        {"two colours", {Qt::red, Qt::blue}, {"Scanning", "Color to RGB"}, {"Red", "Green", "Blue"}},
    };
    for (const TCase& c : cases) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The colours go side by side into row 2, from column 1 on, so white remains around them.
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            image.setPixelColor(static_cast<int>(i) + 1, 2, c.pixels[i]);
        const std::string path = folder.filePath("picture.bmp").toStdString();
        ASSERT_TRUE(image.save(QString::fromStdString(path)));

        TBitmap_Form form;
        EXPECT_EQ(form.windowTitle(), "Image converter");
        form.load_file(path);
        EXPECT_FALSE(form.picture()->pixmap().isNull());
        QStringList phases;
        // Connected after loading, so only the phases of the conversion are collected. A phase may
        // be signalled many times as it advances; repeats in a row and empty names are dropped,
        // leaving the order of the phases.
        QObject::connect(&form, &TBitmap_Form::progressed, [&](const QString& phase, int) {
            if (!phase.isEmpty() && (phases.isEmpty() || phases.back() != phase)) phases << phase;
        });
        std::vector<std::unique_ptr<TData_Vector>> vectors = form.convert();
        EXPECT_EQ(phases, c.phases) << c.what;
        // The bar must be back at 0 once the conversion is over.
        EXPECT_EQ(form.progress()->value(), 0) << c.what;
        std::vector<std::string> names;
        for (const auto& vector : vectors)
            names.push_back(vector->get_name());
        EXPECT_EQ(names, c.names) << c.what;
        // The expected vectors come from the image in memory, while the form read the saved file.
        // They agree only if saving and loading keep every pixel, as an uncompressed bitmap does.
        auto expected = convert_image(TImage_Pixel_Source(image));
        ASSERT_EQ(expected.size(), vectors.size());
        for (std::size_t k = 0; k < vectors.size(); ++k)
            EXPECT_EQ(elements(*vectors[k]), elements(*expected[k])) << c.what << k;
    }
}

TEST_F(Importer_Dialogs, TheImageConverterRefusesWhatIsNoPicture) {
    TBitmap_Form form;
    // A file that holds no picture and an image without pixels must fail with the same exception.
    EXPECT_THROW(form.load_file(write("not.bmp", "text")), EInvalidGraphic);
    EXPECT_THROW(form.load_image(QImage()), EInvalidGraphic);
}

// ---- Spreadsheet columns ----

TEST_F(Importer_Dialogs, TheColumnDialogShowsTheFirstRowsAndGivesTheChosenColumns) {
    const std::string path =
        write("weather.csv", "date;tmin;tmax\n2025-01-01;-2;3.5\n2025-01-02;n/a;4\n2025-01-03;1;6\n");
    TCsv_Import_Dialog dialog(path);
    EXPECT_EQ(dialog.separator()->currentText(), "Semicolon");
    EXPECT_TRUE(dialog.header()->isChecked());
    ASSERT_EQ(dialog.table()->columnCount(), 3);
    EXPECT_EQ(dialog.table()->rowCount(), 3);
    EXPECT_EQ(dialog.table()->horizontalHeaderItem(2)->text(), "tmax");
    EXPECT_EQ(dialog.table()->item(1, 1)->text(), "n/a");
    // The first numeric column is proposed.
    EXPECT_EQ(dialog.chosen_columns(), (std::vector<std::size_t>{1}));

    // The order of choice decides the axes: column 2, "tmax", becomes X and column 1, "tmin",
    // becomes Y. Rows in messages are counted with the header as row 1, so the "n/a" in the second
    // data row is reported in row 3.
    dialog.choose_columns({2, 1});
    EXPECT_EQ(dialog.choice_text()->text().toStdString(),
              "X = \"tmax\", Y = \"tmin\": 2 rows; 1 with bad cells, the first: Row 3, column \"tmin\": "
              "\"n/a\" is not "
              "a number");
    // While bad cells are not to be skipped, accepting gives the message in place of a vector.
    dialog.accept();
    EXPECT_EQ(dialog.take_result(), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Row 3, column \"tmin\": \"n/a\" is not a number");

    // Skipping drops the whole row, not just the bad cell: the 4 beside "n/a" is missing from X,
    // which leaves 3.5 and 6.
    dialog.skip_button()->setChecked(true);
    dialog.accept();
    std::unique_ptr<TData_Vector> made = dialog.take_result();
    ASSERT_NE(made, nullptr);
    std::unique_ptr<TData_Vector> expected = import_csv_file(path, {"tmax", "tmin"}, TBad_Cells::skip);
    EXPECT_EQ(made->get_name(), "tmax / tmin");
    for (int d : {0, 1})
        EXPECT_EQ(made->values(d), expected->values(d)) << d;
    EXPECT_EQ(made->values(0), (std::vector<float>{3.5f, 6}));
}

TEST_F(Importer_Dialogs, TheColumnDialogFollowsACorrectedSeparatorAndHeader) {
    // Both lines hold only numbers, so no header is assumed and both count as data.
    const std::string path = write("plain.csv", "1,5\n2,6\n");
    TCsv_Import_Dialog dialog(path);
    EXPECT_FALSE(dialog.header()->isChecked());
    EXPECT_EQ(dialog.table()->rowCount(), 2);
    dialog.header()->setChecked(true);
    // The first line has moved from the data to the column titles, so one row remains and the
    // second title is "5".
    EXPECT_EQ(dialog.table()->rowCount(), 1);
    EXPECT_EQ(dialog.table()->horizontalHeaderItem(1)->text(), "5");
    // The file has no tabs, so each line becomes a single cell with its comma inside. The header
    // is still on, which makes "2,6" the first data row.
    dialog.separator()->setCurrentText("Tab");
    EXPECT_EQ(dialog.table()->columnCount(), 1);
    EXPECT_EQ(dialog.table()->item(0, 0)->text(), "2,6");
}

} // namespace
