// The window as a whole: every control within reach at the normal size and
// on a low screen, the command keys, and closing the donation panel.
#include "support/Form1Test.h"

#include "app/Preview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using testsupport::Form1Test;

class WindowTest : public Form1Test {
protected:
    // Whether all of the control can be seen in the window as it stands.
    bool Visible(QWidget* control) {
        const QRect place(control->mapTo(form.get(), QPoint()), control->size());
        const QRect viewport(form->sbx1->viewport()->mapTo(form.get(), QPoint()),
                             form->sbx1->viewport()->size());
        return form->rect().contains(place) && viewport.contains(place);
    }

    // The controls of the settings panel, with their places in it.
    std::vector<std::pair<QWidget*, QRect>> PanelControls() {
        std::vector<std::pair<QWidget*, QRect>> controls;
        for (QWidget* control : form->pnl1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isHidden())
                controls.emplace_back(control, control->geometry());
        return controls;
    }
};

// At the normal size every control shows and nothing scrolls; in a window
// of a 1024 × 600 screen the panel scrolls to each, the places in the
// panel unchanged and the preview beside the scroll bar.
TEST_F(WindowTest, EveryControlShowsAtTheNormalSizeAndThePanelScrollsOnALowScreen) {
    form->resize(app::TForm1::NormalSize());
    const auto controls = PanelControls();
    ASSERT_GE(controls.size(), 20u);
    for (const auto& [control, place] : controls)
        EXPECT_TRUE(Visible(control)) << control->objectName().toStdString();
    EXPECT_FALSE(form->sbx1->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->prvw1->geometry().left(), app::TForm1::SettingsWidth);

    form->resize(1024, 560);
    EXPECT_TRUE(form->sbx1->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->pnl1->width(), app::TForm1::SettingsWidth);
    EXPECT_EQ(form->prvw1->geometry().left(), form->sbx1->geometry().right() + 1);
    EXPECT_FALSE(Visible(form->btnClass));
    for (const auto& [control, place] : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        form->sbx1->ensureWidgetVisible(control, 0, 0);
        EXPECT_TRUE(Visible(control));
        EXPECT_EQ(control->geometry(), place);
    }
}

// F5 draws, Ctrl+P prints, Ctrl+S exports PDF and Ctrl+Shift+S DOCX; each
// button's tool tip names its key.
TEST_F(WindowTest, CommandKeysRunTheirButtonsAndTheToolTipsNameThem) {
    QApplication::setActiveWindow(form.get());
    form->edt1->setFocus();
    QStringList filters;
    dialogs.answerSave = [&](const app::TSaveDialog& dialog) {
        filters << dialog.Filter;
        return std::optional<QString>();
    };
    Runs();
    QTest::keyClick(form->edt1, Qt::Key_F5);
    EXPECT_EQ(Runs(), 1);
    QTest::keyClick(form->edt1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.printDialogs, 1);
    QTest::keyClick(form->edt1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form->edt1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].endsWith("*.pdf"));
    EXPECT_TRUE(filters[1].endsWith("*.docx"));
    EXPECT_EQ(Runs(), 0);

    EXPECT_TRUE(form->btn1->toolTip().contains("F5"));
    EXPECT_TRUE(form->btn2->toolTip().contains("Ctrl+P"));
    EXPECT_TRUE(form->btn4->toolTip().contains("Ctrl+S"));
    EXPECT_TRUE(form->btn3->toolTip().contains("Ctrl+Shift+S"));
}

// Esc and a press outside close the donation panel; the press goes on to
// its control; presses on the panel and on its label do not close it.
TEST_F(WindowTest, EscAndAClickOutsideCloseTheDonationPanel) {
    QApplication::setActiveWindow(form.get());
    form->edt1->setFocus();
    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    QTest::keyClick(form->edt1, Qt::Key_Escape);
    EXPECT_FALSE(form->pnl2->isVisible());
    // With the panel hidden, Esc is nobody's business here.
    QTest::keyClick(form->edt1, Qt::Key_Escape);
    EXPECT_FALSE(form->pnl2->isVisible());

    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    Click(form->lbl5);
    EXPECT_TRUE(form->pnl2->isVisible());
    Runs();
    Click(form->btn1);
    EXPECT_FALSE(form->pnl2->isVisible());
    EXPECT_EQ(Runs(), 1);

    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    QTest::mouseClick(form->prvw1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->pnl2->isVisible());
}

} // namespace
