// What the main window keeps between runs in the user's config folder: the
// settings of the panel and of the conditions dialog, the files last chosen
// and the window's size and place. A kept value that no longer makes sense
// (out of range, a folder that is gone) leaves the default in place.
#include "app/shuxue.h"

#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/PageSetupDialog.h"
#include "app/RadioGroup.h"
#include "worksheets/GenerateJob.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QValidator>
#include <vector>

namespace app {

namespace {

// The kept controls by key; each keeps what its kind holds: the item of a
// radio group or list, the check of a box, the text of an edit.
struct TKeptControl {
    const char* Key;
    QWidget* (*Control)(TForm1& form);
};

const TKeptControl KeptControls[] = {
    {"type", [](TForm1& f) -> QWidget* { return f.rg1; }},
    {"from", [](TForm1& f) -> QWidget* { return f.edt2; }},
    {"to", [](TForm1& f) -> QWidget* { return f.edt3; }},
    {"count", [](TForm1& f) -> QWidget* { return f.edt1; }},
    {"decimals", [](TForm1& f) -> QWidget* { return f.rg2; }},
    {"fixedPlaces", [](TForm1& f) -> QWidget* { return f.cbb1; }},
    {"maxPlaces", [](TForm1& f) -> QWidget* { return f.cbb2; }},
    {"topStudent", [](TForm1& f) -> QWidget* { return f.chk1; }},
    {"answers", [](TForm1& f) -> QWidget* { return f.chk2; }},
    {"conditions/regroup", [](TForm1& f) -> QWidget* { return f.dlgConditions->cbbRegroup; }},
    {"conditions/bounded", [](TForm1& f) -> QWidget* { return f.dlgConditions->chkMaxResult; }},
    {"conditions/bound", [](TForm1& f) -> QWidget* { return f.dlgConditions->edtMaxResult; }},
    {"conditions/division", [](TForm1& f) -> QWidget* { return f.dlgConditions->cbbDivision; }},
    {"conditions/unique", [](TForm1& f) -> QWidget* { return f.dlgConditions->chkUnique; }},
    {"page/numbers", [](TForm1& f) -> QWidget* { return f.dlgPageSetup->chkNumbers; }},
    {"page/teacherCopy", [](TForm1& f) -> QWidget* { return f.dlgPageSetup->chkTeacherCopy; }},
    {"page/printSize", [](TForm1& f) -> QWidget* { return f.dlgPageSetup->cbbPrintSize; }},
    {"page/title", [](TForm1& f) -> QWidget* { return f.dlgPageSetup->edtTitle; }},
    {"page/date", [](TForm1& f) -> QWidget* { return f.dlgPageSetup->cbbDate; }},
};

// The kept file names: a save dialog's last choice, the class list read.
struct TKeptFile {
    const char* Key;
    QString& (*Name)(TForm1& form);
    bool MustExist; // the file itself, else its folder
};

const TKeptFile KeptFiles[] = {
    {"files/docx", [](TForm1& f) -> QString& { return f.dlgSave1.FileName; }, false},
    {"files/pdf", [](TForm1& f) -> QString& { return f.dlgSave2.FileName; }, false},
    {"files/classSet", [](TForm1& f) -> QString& { return f.dlgClass->dlgSave.FileName; }, false},
    {"files/classList", [](TForm1& f) -> QString& { return f.dlgClass->ListFile; }, true},
};

const char* const GeometryKey = "window/geometry";

QVariant ValueOf(QWidget* control) {
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        return group->ItemIndex();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked();
    return qobject_cast<QLineEdit*>(control)->text();
}

// An index below `count`, if the value is one.
std::optional<int> IndexOf(const QVariant& value, int count) {
    bool ok = false;
    const int index = value.toString().toInt(&ok);
    return ok && index >= 0 && index < count ? std::optional<int>(index) : std::nullopt;
}

// Sets the control to the value when it makes sense for it.
void SetValue(QWidget* control, const QVariant& value) {
    const QString text = value.toString();
    if (auto* group = qobject_cast<TRadioGroup*>(control)) {
        if (const auto index = IndexOf(value, group->ItemCount()))
            group->SetItemIndex(*index);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (const auto index = IndexOf(value, list->count()))
            list->setCurrentIndex(*index);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            box->setChecked(text == QLatin1String("true"));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QString checked = text;
        int position = 0;
        // An edit without a validator (the title) takes any text it holds.
        const QValidator* validator = edit->validator();
        if (validator ? !text.isEmpty() &&
                            validator->validate(checked, position) == QValidator::Acceptable
                      : text.size() <= edit->maxLength())
            edit->setText(text);
    }
}

// A range start below its end and a count the generate command takes.
bool RangeAndCountMakeSense(const TForm1& form) {
    bool startOk = false, endOk = false, countOk = false;
    const int start = form.edt2->text().toInt(&startOk);
    const int end = form.edt3->text().toInt(&endOk);
    const int count = form.edt1->text().toInt(&countOk);
    return startOk && endOk && countOk && start < end && count <= worksheets::MaxProblemCount;
}

} // namespace

std::unique_ptr<QSettings> TForm1::Settings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tallowick"), QStringLiteral("Tallowick"));
}

QVariantMap TForm1::ControlSettings() {
    QVariantMap values;
    for (const TKeptControl& kept : KeptControls)
        values.insert(QLatin1String(kept.Key), ValueOf(kept.Control(*this)));
    return values;
}

void TForm1::ApplySettings(const QVariantMap& values) {
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (const TKeptControl& kept : KeptControls)
        quiet.push_back(std::make_unique<QSignalBlocker>(kept.Control(*this)));
    for (const TKeptControl& kept : KeptControls)
        if (const auto value = values.find(QLatin1String(kept.Key)); value != values.end())
            SetValue(kept.Control(*this), *value);
    if (!RangeAndCountMakeSense(*this)) {
        for (const auto& [edit, key] : {std::pair{edt2, "from"}, {edt3, "to"}, {edt1, "count"}})
            edit->setText(FDefaults.value(QLatin1String(key)).toString());
    }
    quiet.clear();
    ApplyTypeRules();
}

void TForm1::LoadSettings() {
    FDefaults = ControlSettings();
    const std::unique_ptr<QSettings> settings = Settings();
    QVariantMap values;
    for (const QString& key : settings->allKeys())
        values.insert(key, settings->value(key));
    ApplySettings(values);
    for (const TKeptFile& kept : KeptFiles) {
        // Only a name once chosen in a dialog (a full path) is proposed again.
        const QFileInfo file(settings->value(QLatin1String(kept.Key)).toString());
        if (!file.isAbsolute())
            continue;
        if (kept.MustExist ? file.isFile() : file.absoluteDir().exists())
            kept.Name(*this) = file.absoluteFilePath();
    }
}

void TForm1::SaveSettings() {
    const std::unique_ptr<QSettings> settings = Settings();
    const QVariantMap values = ControlSettings();
    for (auto value = values.begin(); value != values.end(); ++value)
        settings->setValue(value.key(), *value);
    for (const TKeptFile& kept : KeptFiles)
        settings->setValue(QLatin1String(kept.Key), kept.Name(*this));
    settings->setValue(QLatin1String(GeometryKey), saveGeometry());
}

void TForm1::ShowAsLeft() {
    const QByteArray geometry = Settings()->value(QLatin1String(GeometryKey)).toByteArray();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        show();
    } else {
        showMaximized();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QWidget::closeEvent(event);
}

// 恢复默认设置: the settings as at the first start, drawn at once; the files
// chosen and the window's size stay.
void TForm1::btnDefaultsClick() {
    ApplySettings(FDefaults);
    btn1->click();
}

} // namespace app
