/*
 * Qt Test cases drive TDataEdit fields inside a real, shown window. They check how typed text is
 * evaluated, clamped to bounds, shown in decimal or hexadecimal, and labelled with units. Before
 * each test, init builds a fresh window with two fields, routes every information message into
 * messages_ and gives the first field focus; after each test, cleanup destroys the window. Most
 * tests set text and then either move focus to the second field or call ExitCheck directly. They
 * then compare the resulting text, focus, validity and collected messages.
 */
#include "widgets/DataEdit.h"
#include "widgets/InfoBox.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <limits>

using namespace truvex;

// A window with two entry fields; information boxes are captured.
class DataEditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void belowMinimum();
    void aboveMaximum();
    void integerOnlyKeepsFocus();
    void evaluationErrors_data();
    void evaluationErrors();
    void hexadecimal();
    void numberWriteClamps();
    void boundWriteRules();
    void loadingTakesValuesAsGiven();
    void label_data();
    void label();
    void enterAndOperators();
    void switchingWindowsIsNoExit();

private:
    // The window owns the label and both fields through Qt parenting, so resetting this pointer in
    // cleanup deletes all of them; the raw pointers below are only meaningful between init and
    // cleanup.
    std::unique_ptr<QWidget> window_;
    TDataEdit* field_ = nullptr;
    TDataEdit* other_ = nullptr;
    QLabel* label_ = nullptr;
    // Holds the text of every information box either field raises, in order; tests compare the
    // whole list, so an extra or missing message fails them, and an empty list means none was
    // raised.
    QStringList messages_;
};

void DataEditTest::init()
{
    messages_.clear();
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    label_ = new QLabel(window_.get());
    field_ = new TDataEdit(window_.get());
    other_ = new TDataEdit(window_.get());
    // Both fields get the capturing handler, so a message raised by the second field during a
    // focus change would also land in the list.
    for (TDataEdit* edit : {field_, other_})
        edit->OnInformation = [this](QWidget*, const QString& text) { messages_.append(text); };
    layout->addWidget(label_);
    layout->addWidget(field_);
    layout->addWidget(other_);
    window_->show();
    // The tests rely on focus moving between the fields, which Qt does only within the active
    // window, so init waits for activation and then for the first field to actually take focus.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    field_->setFocus();
    QTRY_VERIFY(field_->hasFocus());
}

void DataEditTest::cleanup()
{
    window_.reset();
}

void DataEditTest::initialState()
{
    TDataEdit fresh;
    QCOMPARE(fresh.text(), QStringLiteral("0"));
    QCOMPARE(fresh.Units(), 1);
    QVERIFY(!fresh.IsValid());
    QVERIFY(fresh.MinVal() == std::numeric_limits<long double>::lowest());
    QVERIFY(fresh.MaxVal() == std::numeric_limits<long double>::max());
}

void DataEditTest::belowMinimum()
{
    field_->SetMinVal(0);
    field_->setText(QStringLiteral("-5"));
    other_->setFocus(Qt::TabFocusReason);  // leaving the field runs the check
    // A failed minimum check reports the bound, resets the text to the bound and pulls focus back,
    // undoing the move to the second field.
    QCOMPARE(messages_, QStringList{QStringLiteral("Entry must be greater than or equal to 0")});
    QCOMPARE(field_->text(), QStringLiteral("0"));
    QVERIFY(!field_->IsValid());
    QVERIFY(field_->hasFocus());
}

void DataEditTest::aboveMaximum()
{
    field_->SetMaxVal(2.5);
    field_->setText(QStringLiteral("3"));
    // ExitCheck returns false when the value had to be clamped, here 3 down to the maximum 2.5;
    // the expression 5/4 evaluates to 1.25, inside the bound, and passes.
    QVERIFY(!field_->ExitCheck());
    QCOMPARE(messages_, QStringList{QStringLiteral("Entry must be less than or equal to 2.5")});
    QCOMPARE(field_->text(), QStringLiteral("2.5"));
    field_->setText(QStringLiteral("5/4"));
    QVERIFY(field_->ExitCheck());
    QCOMPARE(field_->text(), QStringLiteral("1.25"));
    QVERIFY(field_->IsValid());
}

void DataEditTest::integerOnlyKeepsFocus()
{
    field_->SetIntegerOnly(true);
    field_->setText(QStringLiteral("2.5"));
    int exits = 0;
    // Exited fires even though the check fails, so one exit is counted while focus stays in the
    // field; unlike a bound failure, the text "2.5" is left as typed.
    connect(field_, &TDataEdit::Exited, this, [&exits] { ++exits; });
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(exits, 1);
    QCOMPARE(messages_, QStringList{QStringLiteral("Entry must be an integer.")});
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->text(), QStringLiteral("2.5"));

    // Once the text is a valid integer the focus change goes through and no second message is
    // added.
    field_->setText(QStringLiteral("3"));
    other_->setFocus(Qt::TabFocusReason);
    QVERIFY(other_->hasFocus());
    QVERIFY(field_->IsValid());
    QCOMPARE(messages_.size(), 1);
}

void DataEditTest::evaluationErrors_data()
{
    QTest::addColumn<bool>("integerOnly");
    QTest::addColumn<QString>("message");
    QTest::newRow("integer field") << true << "Entry must be a valid integer.";
    // Real fields show the evaluator's own error text after a fixed prefix and a line break;
    // integer fields show one fixed message instead.
    QTest::newRow("real field") << false << "Entry could not be evaluated:\ninvalid character(s) in expression";
}

void DataEditTest::evaluationErrors()
{
    QFETCH(bool, integerOnly);
    QFETCH(QString, message);
    field_->SetIntegerOnly(integerOnly);
    field_->setText(QStringLiteral("abc"));
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(messages_, QStringList{message});
    QVERIFY(field_->hasFocus());
    // Text that cannot be evaluated is kept unchanged so it can be corrected in place.
    QCOMPARE(field_->text(), QStringLiteral("abc"));
}

void DataEditTest::hexadecimal()
{
    field_->SetHex(true);
    field_->SetNumber(255);
    // Hex values show with a dollar prefix and at least four digits, so 255 gives "$00FF".
    QCOMPARE(field_->text(), QStringLiteral("$00FF"));
    QCOMPARE(static_cast<double>(field_->Number()), 255.0);
    field_->SetNumber(74565.4);
    // The fraction of 74565.4 does not appear, and 74565 needs five hex digits, so the width grows
    // beyond four.
    QCOMPARE(field_->text(), QStringLiteral("$12345"));
    // Typed expressions are still evaluated in decimal: 16*16 is 256, shown as "$0100".
    field_->setText(QStringLiteral("16*16"));
    QVERIFY(field_->ExitCheck());
    QCOMPARE(field_->text(), QStringLiteral("$0100"));
    field_->SetNumber(-1);  // the 64-bit pattern, which reads back as -1
    QCOMPARE(static_cast<double>(field_->Number()), -1.0);
}

void DataEditTest::numberWriteClamps()
{
    field_->SetMinVal(-1);
    field_->SetMaxVal(10);
    // SetNumber clamps to the range -1 to 10 without raising any message: 12 shows as 10 and -3 as
    // -1.
    field_->SetNumber(12);
    QCOMPARE(field_->text(), QStringLiteral("10"));
    field_->SetNumber(-3);
    QCOMPARE(field_->text(), QStringLiteral("-1"));
    // A long double 0.1 is shown as "0.1" with no trailing digits.
    field_->SetNumber(0.1L);
    QCOMPARE(field_->text(), QStringLiteral("0.1"));
    QVERIFY(messages_.isEmpty());
}

void DataEditTest::boundWriteRules()
{
    field_->SetNumber(5);
    field_->SetMinVal(7);  // raises the value
    QCOMPARE(field_->text(), QStringLiteral("7"));
    field_->SetMaxVal(3);  // never below the minimum
    QVERIFY(field_->MaxVal() == 7);
    field_->SetMaxVal(20);
    field_->SetMinVal(30);  // never above the maximum
    QVERIFY(field_->MinVal() == 20);
    // Raising the minimum also pulls the value, 7 at this point, up to the new minimum of 20.
    QCOMPARE(field_->text(), QStringLiteral("20"));
    field_->SetMaxVal(8);  // lowers the value... but not below the minimum
    QVERIFY(field_->MaxVal() == 20);

    other_->SetMinVal(-1e12L);
    other_->SetMaxVal(1e12L);
    other_->SetIntegerOnly(true);  // the bounds come into the 32-bit range
    QVERIFY(other_->MinVal() == std::numeric_limits<std::int32_t>::min());
    QVERIFY(other_->MaxVal() == std::numeric_limits<std::int32_t>::max());
}

void DataEditTest::loadingTakesValuesAsGiven()
{
    // While loading, bounds and values are stored as given, with no cross-checks or clamping, so
    // the minimum 9 can exceed the maximum 5 and the value 100 lies outside both; ending loading
    // does not apply them afterwards.
    field_->SetLoading(true);
    field_->SetMaxVal(5);
    field_->SetMinVal(9);
    field_->SetNumber(100);
    field_->SetLoading(false);
    QVERIFY(field_->MinVal() == 9);
    QVERIFY(field_->MaxVal() == 5);
    QCOMPARE(field_->text(), QStringLiteral("100"));
}

void DataEditTest::label_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("text");
    // The unit code is translated for units 1 and 2 and shown raw for 3; units below 1 act as 1,
    // and an empty code leaves the caption without brackets.
    QTest::newRow("English") << "L2" << 1 << "Free height (ft)";
    QTest::newRow("SI") << "F/L2^2" << 2 << "Free height (kN/m^2)";
    QTest::newRow("other shows the code") << "F/L2^2" << 3 << "Free height (F/L2^2)";
    QTest::newRow("below 1 counts as English") << "L2" << 0 << "Free height (ft)";
    QTest::newRow("no unit") << "" << 1 << "Free height";
}

void DataEditTest::label()
{
    QFETCH(QString, code);
    QFETCH(int, units);
    QFETCH(QString, text);
    // Attaching the label makes the field its buddy, and the label then follows the field's
    // enabled state.
    field_->SetEditLabel(label_);
    field_->SetCaption(QStringLiteral("Free height"));
    field_->SetUnitsString(code);
    field_->SetUnits(units);
    QCOMPARE(label_->text(), text);
    QCOMPARE(label_->buddy(), field_);
    field_->setEnabled(false);
    QVERIFY(!label_->isEnabled());
    field_->setEnabled(true);
    QVERIFY(label_->isEnabled());
}

void DataEditTest::enterAndOperators()
{
    // Return evaluates the expression in place and selects the result, keeping focus in the field.
    field_->setText(QStringLiteral("2*3"));
    QTest::keyClick(field_, Qt::Key_Return);
    QCOMPARE(field_->text(), QStringLiteral("6"));
    QCOMPARE(field_->selectedText(), QStringLiteral("6"));
    QVERIFY(field_->hasFocus());
    // An operator over the whole selection extends the value; a digit replaces it.
    QTest::keyClicks(field_, QStringLiteral("*2"));
    QCOMPARE(field_->text(), QStringLiteral("6*2"));
    // The keypad Enter key acts the same as Return.
    QTest::keyClick(field_, Qt::Key_Enter);
    QCOMPARE(field_->text(), QStringLiteral("12"));
    QTest::keyClicks(field_, QStringLiteral("4"));
    QCOMPARE(field_->text(), QStringLiteral("4"));
    QVERIFY(messages_.isEmpty());
}

void DataEditTest::switchingWindowsIsNoExit()
{
    field_->SetMinVal(0);
    field_->setText(QStringLiteral("-5"));
    // A focus loss caused by the window losing activation skips the exit check, so the
    // out-of-range "-5" stays and nothing is reported.
    QFocusEvent windowSwitch(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(field_, &windowSwitch);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(field_->text(), QStringLiteral("-5"));
}

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(DataEditTest)
#include "frontend_dataedit_test.moc"
