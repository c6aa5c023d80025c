// The interface speaks the user's language: English when the locale's language is English, the
// Chinese texts written in the code for every other locale, the C locale included.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <cstdlib>
#include <string>

#include "app/toolkit_setup.h"
#include "render/error_words.h"

namespace marevisk {
namespace {

struct Sentence {
    ErrorCode code;
    const char* chinese;
    const char* english;
};

// Pairs the Chinese and English wording of each ErrorCode, so that a single table serves both the
// English and the non-English expectations.
const Sentence kSentences[] = {
    {ErrorCode::kEmpty, "文件是空的，或无法读取", "The file is empty or cannot be read"},
    {ErrorCode::kNotAFile, "这不是一个普通文件（可能是文件夹、设备或管道）",
     "This is not a regular file (it may be a folder, a device or a pipe)"},
    {ErrorCode::kFileTooLarge, "文件过大（最多 256 MB）", "The file is too large (256 MB at most)"},
    {ErrorCode::kNotAPicture,
     "不是可识别的图片（支持 JPEG、PNG、GIF、BMP、WebP、HEIC、AVIF、图标、光标和 PCX）",
     "Not a picture this program knows (JPEG, PNG, GIF, BMP, WebP, HEIC, AVIF, icons, cursors and "
     "PCX are supported)"},
    {ErrorCode::kUnsupported, "这种图片的变体不受支持",
     "This variant of the picture format is not supported"},
    {ErrorCode::kDamaged, "图片数据已损坏，无法解码",
     "The picture data is damaged and cannot be decoded"},
    {ErrorCode::kCutOff, "图片文件不完整（数据被截断）",
     "The picture file is incomplete (its data is cut off)"},
    {ErrorCode::kTooLarge, "图片尺寸过大（每边最多 16384 像素）",
     "The picture is too large (16384 pixels a side at most)"},
    {ErrorCode::kTooMuchMemory, "解码这张图片需要的内存过多",
     "Decoding this picture would take too much memory"},
    {ErrorCode::kCancelled, "已取消", "Cancelled"},
};

// Compares every ErrorWords text in kSentences, so one call covers all ten error codes and fails
// once for each sentence in the wrong language.
void ExpectLanguage(bool english) {
    for (const Sentence& s : kSentences)
        EXPECT_EQ(ErrorWords(s.code).toStdString(), english ? s.english : s.chinese);
}

// One locale name and whether it should give English.
struct LocaleCase {
    const char* name;
    bool english;
};

class InterfaceLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(InterfaceLanguageTest, ErrorWordsSpeakTheLocalesLanguage) {
    // The translation depends only on the locale built from the name. "C" builds the C locale,
    // which the table expects to give Chinese, as it does for de_DE and ja_JP.
    InstallTranslation(QLocale(QString::fromLatin1(GetParam().name)));
    ExpectLanguage(GetParam().english);
}

// The test names come from the locale names, so the zh_TW case runs as
// Locales/InterfaceLanguageTest.ErrorWordsSpeakTheLocalesLanguage/zh_TW.
INSTANTIATE_TEST_SUITE_P(Locales, InterfaceLanguageTest,
                         ::testing::Values(LocaleCase{"en_US", true}, LocaleCase{"en_GB", true},
                                           LocaleCase{"en", true}, LocaleCase{"zh_CN", false},
                                           LocaleCase{"zh_TW", false}, LocaleCase{"C", false},
                                           LocaleCase{"de_DE", false}, LocaleCase{"ja_JP", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterfaceLanguage, SwitchingBackToChineseDropsTheTranslation) {
    InstallTranslation(QLocale(QLocale::English, QLocale::UnitedStates));
    // English is installed twice, so the test checks that a repeated install still switches back
    // to Chinese in one step.
    InstallTranslation(QLocale(QLocale::English, QLocale::UnitedStates));
    ExpectLanguage(true);
    InstallTranslation(QLocale::c());
    ExpectLanguage(false);
}

// Run by CTest under LANG=en_US.UTF-8, zh_CN.UTF-8 and C, with the language it should yield.
TEST(InterfaceLanguage, FollowsTheEnvironmentsLocale) {
    const char* expected = std::getenv("MAREVISK_EXPECTED_LANGUAGE");
    // Without the variable set by CTest, the system locale is unknown to the test, so the test
    // skips instead of guessing.
    if (expected == nullptr) GTEST_SKIP() << "run through CTest with a locale in the environment";
    InstallTranslation(QLocale::system());
    // Only the exact value "en" expects English; any other value expects Chinese.
    ExpectLanguage(std::string(expected) == "en");
}

}  // namespace
}  // namespace marevisk

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Created before RUN_ALL_TESTS and alive until it returns, so every test installs its
    // translation while an application object exists.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
