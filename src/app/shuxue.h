// The main window of Tallowick: the settings panel on the left, the worksheet
// preview beside it and the donation panel above them; the rules that keep
// the settings consistent, and the generate, print and export (DOCX and PDF)
// commands.
#pragma once

#include "app/Dialogs.h"
#include "export/ExportDOCX.h"
#include "export/Outputs.h"
#include "problems/RandomSource.h"
#include "records/MistakesBook.h"
#include "records/SheetRecord.h"
#include "worksheets/GenerateJob.h"

#include <QPoint>
#include <QSize>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSettings;
class QTimer;

namespace app {

class TClassSetDialog;
class TConditionsDialog;
class TMarkingDialog;
class TPageSetupDialog;
class TPreview;
class TProgressDialog;
class TPupilChoice;
class TRadioGroup;
class TUpDown;
class TWindowRecords;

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
    // The window's normal (not maximised) client size: wide as designed,
    // high enough to show every control of the settings panel.
    static QSize NormalSize();
    // The place the window's layout table gives the control `name` in its
    // parent; an empty rectangle for a name the table does not hold.
    static QRect DesignedPlace(const QString& name);
    // How long a typed count waits for the next digit before it is drawn.
    static constexpr int CountTypingDelay = 300; // milliseconds

    // The caption of problem type `type` in the type group.
    static QString TypeCaption(int type);

    // The file the export command writes for a chosen name: the name itself
    // when it ends in exactly ".docx" (letter case counts), else the name
    // with ".docx" appended.
    static QString DocxFileName(const QString& chosen);
    // The same rule for the PDF export and ".pdf".
    static QString PdfFileName(const QString& chosen);

    // The settings kept between runs, in the user's config folder.
    static std::unique_ptr<QSettings> Settings();
    // Shows the window at the size and place it was closed with, maximised
    // the first time.
    void ShowAsLeft();

    // Opens a saved file in the program the desktop associates with it;
    // false when that failed. Tests replace it.
    std::function<bool(const QUrl&)> OpenUrl;

    // The window's controls, named as the user interface names them; each is
    // owned by its parent widget. What the names stand for:
    //   prvw1            the worksheet preview
    //   pnl1, pnl2       the settings panel; the donation panel
    //   sbx1             the scroll box around the settings panel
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
    // Holds the settings panel; scrolls it when the window is lower than
    // the panel's controls reach.
    QScrollArea* sbx1;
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
    QLabel* lbl7; // the status line: where the last export went, notes on a run
    QLabel* img1;
    // "更多设置…" and the dialog it opens: the conditions on the problems.
    QPushButton* btnConditions;
    TConditionsDialog* dlgConditions;
    // "全班出题…" and its dialog: a version for every pupil of a class.
    QPushButton* btnClass;
    TClassSetDialog* dlgClass;
    // "恢复默认设置": the settings as at the first start.
    QPushButton* btnDefaults;
    // "学生：" and its choice: the pupil a printed or written sheet is
    // recorded for ("不记录", the pupils, "管理学生…").
    QLabel* lblPupil;
    TPupilChoice* cbbPupil;
    // "批改…": marks a recorded sheet (TMarkingDialog, made when asked for).
    QPushButton* btnMark;
    TMarkingDialog* dlgMarking = nullptr;
    // "错题重练（n）": the chosen pupil's n due facts asked again on the
    // sheets drawn while it is ticked; off and disabled for "不记录".
    QCheckBox* chkReview;
    // "学习情况…": the progress of the pupils (TProgressDialog, made when
    // asked for).
    QPushButton* btnProgress;
    TProgressDialog* dlgProgress = nullptr;
    // "练习": the chosen pupil practises the current settings on screen
    // (TPracticeDialog, one for each round asked for).
    QPushButton* btnPractice;
    // "页面设置…" and its dialog: the look of the sheet (numbers, teacher's
    // copy, print size, title, date line).
    QPushButton* btnPageSetup;
    TPageSetupDialog* dlgPageSetup;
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
    // Leaving the count edit (Return, or the focus goes) draws a count
    // still waiting for its pause.
    void edt1Exit();
    // Leaving a range edit (Return, or the focus goes) draws again when the
    // range differs from the one the last run read.
    void RangeExit();
    // A change in the conditions dialog: a run whose failure is shown
    // inside the dialog instead of in a box.
    void dlgConditionsChange();
    void lbl4Click();
    void pnl2Click();
    void img1Click();
    void btnConditionsClick();
    void btnClassClick();
    void btnDefaultsClick();
    void btnMarkClick();
    // 错题重练 ticked or cleared: the sheet is drawn again.
    void chkReviewClick();
    void btnProgressClick();
    // 错题重练卷: the pupil chosen and a sheet of their due facts on screen
    // (the first kind of them; the others after it is marked), printed or
    // written and recorded like any sheet.
    void ShowReviewSheet(const records::TPupil& pupil);
    void btnPracticeClick();
    void btnPageSetupClick();
    // A finished change of the page's settings binds the set on screen again.
    void dlgPageSetupChange();
    // "管理学生…": the pupils dialog, then the choice on the pupil added or
    // renamed there (or the one before).
    void ManagePupils();
    // The window's records: the store opened when first needed.
    TWindowRecords& Records() { return *FRecords; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the controls from the control table (FormControls.cpp), then
    // sets their first states, fonts, tool tips and tab order.
    void CreateControls();
    void SetUpControls();
    void SetUpDialogs(); // the dialogs the panel's buttons open
    void SetTabOrder();
    void SetUpShortcuts();
    void ConnectHandlers();
    void FormShow();
    // Captions that fit their buttons and decimals sentences whose blanks
    // keep the lists clear of the words, for the present font.
    void FitCaptions();
    // Enables the conditions that apply to the selected type and decimals.
    void UpdateConditions();
    // Enables the controls that apply to the selected type.
    void ApplyTypeRules();
    // The kept settings as the controls show them, by key; sets the
    // controls to them, each value that makes sense (FormSettings.cpp).
    QVariantMap ControlSettings();
    void ApplySettings(const QVariantMap& values);
    void LoadSettings();
    void SaveSettings();
    // The generate request of the settings the controls show.
    worksheets::TGenerateRequest CurrentRequest() const;
    // The worksheet that type and top-student mode select.
    worksheets::TWorksheetKind SelectedWorksheet() const;
    // The worksheet on screen, with its pages prepared.
    worksheets::TWorksheetKind WorksheetOnScreen() const;
    report::TReport& PreparedWorksheet(worksheets::TWorksheetKind kind);
    // Says in the status line when fewer distinct problems meet the
    // settings than the count asks for (they will repeat); a later run
    // without that clears the note, not the line of the last export.
    void ShowDrawNote(const TProblemSet& set);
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
    // True when the pages were printed.
    bool PrintWorksheet(report::TReport& sheet);
    // Records the sheet on screen for the chosen pupil, once for each pupil
    // whatever is printed or written of it; says so in the status line (and
    // a box) when it could not be recorded.
    void RecordShownSheet(bool printed);
    // The options the sheet on screen is bound with: for a chosen pupil,
    // its code in the footer and the problems' numbers; none otherwise.
    worksheets::TSheetOptions ShownOptions();
    // Binds the set on screen again for the pupil now chosen; draws it
    // again when review items come in or go.
    void PupilChange();
    // Reads the chosen pupil's due facts and shows their count on
    // 错题重练; `byDefault` ticks it when there are any.
    void UpdateReview(bool byDefault);
    // The due facts that take the place of drawn problems in `request`'s
    // draw while 错题重练 is ticked.
    std::vector<TDrawnProblem> ReviewItems(const TProblemRequest& request) const;
    // Writes the pages on screen to `targets` (their document properties
    // set here) under the progress display, then prepares and shows the
    // worksheet again; a failure is shown. True when written whole.
    bool WriteShownPages(docx::TOutputTargets& targets);

    std::unique_ptr<worksheets::TWorksheets> FSheets;
    std::unique_ptr<TWindowRecords> FRecords;
    // The set on screen, the pupils it has been recorded for, and the code
    // drawn for each pupil chosen while it is on screen (printed on it).
    std::optional<TProblemSet> FShownSet;
    std::vector<qint64> FRecordedFor;
    std::vector<std::pair<qint64, QString>> FCodes;
    // The chosen pupil's facts due for review today.
    std::vector<records::TBookEntry> FDue;
    // The set on screen is a review sheet of due facts alone.
    bool FReviewShown = false;
    TRandomSource FRandom;
    std::optional<worksheets::TWorksheetKind> FShownSheet;
    bool FShown = false;
    bool FControlsMade = false;    // font changes come before the controls exist
    QTimer* FCountTimer = nullptr; // the pause after a typed digit of the count
    QString FRunStart, FRunEnd;    // the range texts the last run read
    bool FFromConditions = false;  // the next run was asked for by the dialog
    bool FStatusIsNote = false;    // the status line holds ShowDrawNote's note
    QVariantMap FDefaults;         // the settings at the first start
    QObject* FPressed = nullptr;   // the clickable control the mouse went down on
};

} // namespace app
