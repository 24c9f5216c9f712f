// The main window of Tallowick: the settings panel on the left, the worksheet
// preview beside it and the donation panel above them; the rules that keep
// the settings consistent, and the generate, print and export (DOCX and PDF)
// commands.
#pragma once

#include "app/Dialogs.h"
#include "export/ExportDOCX.h"
#include "problems/RandomSource.h"
#include "worksheets/GenerateJob.h"

#include <QPoint>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TClassSetDialog;
class TConditionsDialog;
class TPreview;
class TRadioGroup;
class TUpDown;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The four worksheets and the problem list of the last generate run.
    worksheets::TWorksheets& Sheets() { return *FSheets; }
    // The worksheet the preview shows, if any run has succeeded yet. Print
    // and export act on it, whatever the controls show after a failed run.
    std::optional<worksheets::TWorksheetKind> ShownWorksheet() const { return FShownSheet; }

    // Where the donation panel goes in a window of this outer size (frame
    // and caption included): centred right of the settings panel, each half
    // difference truncated toward zero.
    static QPoint DonationPanelPlace(QSize outer, int panelHeight);
    // The width of the settings panel at the window's left.
    static constexpr int SettingsWidth = 260;

    // The file the export command writes for a chosen name: the name itself
    // when it ends in exactly ".docx" (letter case counts), else the name
    // with ".docx" appended.
    static QString DocxFileName(const QString& chosen);
    // The same rule for the PDF export and ".pdf".
    static QString PdfFileName(const QString& chosen);

    // Opens a saved file in the program the desktop associates with it;
    // false when that failed. Tests replace it.
    std::function<bool(const QUrl&)> OpenUrl;

    // The window's controls, named as the user interface names them; each is
    // owned by its parent widget. What the names stand for:
    //   prvw1            the worksheet preview
    //   pnl1, pnl2       the settings panel; the donation panel
    //   btn1 ... btn4    随机出题 (generate), 打印 (print), 导出（docx）, 导出（PDF）
    //   rg1, rg2         the type radio group (item index = ProblemType); the
    //                    decimals radio group
    //   cbb1, cbb2       the places lists laid over the blanks of rg2's two
    //                    decimal items
    //   edt1, ud1, lbl1  the problem count edit, its up-down arrows, its label
    //   grp1             the range group: lbl2/edt2 from, lbl3/edt3 to
    //   chk1, lbl6       学霸模式 (top-student mode) and its note
    //   chk2             附答案 (append the answer key)
    //   lbl4, lbl5, img1 the donation label, its note, the donation picture
    //   lbl7             the status line of the last export
    //   dlgSave1, dcxprt1, dlgSave2  the DOCX save dialog and filter; the PDF
    //                    save dialog
    TPreview* prvw1;
    QFrame* pnl1;
    QFrame* pnl2;
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn3;
    QPushButton* btn4; // export as PDF
    TRadioGroup* rg1;
    TRadioGroup* rg2;
    QLineEdit* edt1;
    TUpDown* ud1;
    QComboBox* cbb1;
    QComboBox* cbb2;
    QGroupBox* grp1;
    QLabel* lbl1;
    QLabel* lbl2;
    QLineEdit* edt2;
    QLabel* lbl3;
    QLineEdit* edt3;
    QCheckBox* chk1;
    QCheckBox* chk2; // "附答案": answer pages after the worksheet
    QLabel* lbl4;
    QLabel* lbl5;
    QLabel* lbl6;
    QLabel* lbl7; // the status line: where the last export went
    QLabel* img1;
    // "更多设置…" and the dialog it opens: the conditions on the problems.
    QPushButton* btnConditions;
    TConditionsDialog* dlgConditions;
    // "全班出题…" and its dialog: a version for every pupil of a class.
    QPushButton* btnClass;
    TClassSetDialog* dlgClass;
    // The save dialog and the DOCX filter of the export command; the save
    // dialog of the PDF export.
    TSaveDialog dlgSave1;
    docx::TDOCXExport dcxprt1;
    TSaveDialog dlgSave2;

    // Commands and settings rules.
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void rg1Click();
    void rg2Click();
    void cbb1Change();
    void cbb2Change();
    void chk1Click();
    void chk2Click();
    void edt1Change();
    void lbl4Click();
    void pnl2Click();
    void img1Click();
    void btnConditionsClick();
    void btnClassClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes the controls from the control table (FormControls.cpp), then
    // sets their first states, fonts, tool tips and tab order.
    void CreateControls();
    void SetUpControls();
    void SetTabOrder();
    void ConnectHandlers();
    void FormShow();
    // Captions that fit their buttons and decimals sentences whose blanks
    // keep the lists clear of the words, for the present font.
    void FitCaptions();
    // Enables the conditions that apply to the selected type and decimals.
    void UpdateConditions();
    // The generate request of the settings the controls show.
    worksheets::TGenerateRequest CurrentRequest() const;
    // The worksheet that type and top-student mode select.
    worksheets::TWorksheetKind SelectedWorksheet() const;
    // The worksheet on screen, with its pages prepared.
    worksheets::TWorksheetKind WorksheetOnScreen() const;
    report::TReport& PreparedWorksheet(worksheets::TWorksheetKind kind);
    // Tells where a file was saved: the status line, and a box when it
    // could not be opened.
    void ReportSaved(const QString& fileName, bool opened);
    // Discards the worksheet's prepared pages, prepares it afresh from the
    // problem list and shows it in the preview.
    void ShowWorksheet(worksheets::TWorksheetKind kind);
    // Runs `work`, then shows the worksheet afresh, also when `work` raises
    // an error (which then passes on).
    void ShowWorksheetAfter(worksheets::TWorksheetKind kind, const std::function<void()>& work);
    // Prints the pages last prepared for the worksheet, through the print
    // dialog; nothing when there is no printer or the dialog is cancelled.
    void PrintWorksheet(report::TReport& sheet);

    std::unique_ptr<worksheets::TWorksheets> FSheets;
    TRandomSource FRandom;
    std::optional<worksheets::TWorksheetKind> FShownSheet;
    bool FShown = false;
    bool FControlsMade = false;  // font changes come before the controls exist
    QObject* FPressed = nullptr; // the clickable control the mouse went down on
};

} // namespace app
