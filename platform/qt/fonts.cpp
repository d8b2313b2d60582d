// Which installed face Qt draws the game's face with.
//
// Qt lists a face under one of its names only, the one in the user's
// language: under a Japanese locale IPAGothic is "IPAゴシック", under C or
// English "IPAGothic". Fontconfig knows every name a face has, in every
// language, and the file it comes from, so the face is looked up there and
// then called by whichever of its names Qt lists. Fontconfig also knows the
// spacing of a face (a Japanese gothic is "dual": half-width and full-width
// cells), which Qt's own fixed-pitch test does not report.
#include "platform/qt/platform_qt.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

constexpr const char* GAME_FONT_FACE = "ＭＳ ゴシック";

// The faces that stand for the game's face, best first: IPAGothic by its
// names and by its file (Debian's fonts-ipafont-gothic).
const char* const GAME_FACE_NAMES[] = {"IPAGothic", "IPAゴシック"};
const char* const GAME_FACE_FILES[] = {"ipag.ttf"};

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Every installed face with its names, its file, its spacing and its
// languages.
std::unique_ptr<FcFontSet, FontSetDeleter> InstalledFaces()
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_SPACING, FC_LANG, static_cast<char*>(nullptr));
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return std::unique_ptr<FcFontSet, FontSetDeleter>(set);
}

QStringList FamiliesOf(FcPattern* face)
{
    QStringList names;
    FcChar8* value = nullptr;
    for (int k = 0; FcPatternGetString(face, FC_FAMILY, k, &value) == FcResultMatch; ++k)
        names << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return names;
}

QString FileNameOf(FcPattern* face)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &value) != FcResultMatch) return QString();
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(value));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The one of a face's names that Qt lists; empty when Qt lists none.
QString QtNameOf(FcPattern* face, const QStringList& qtFamilies)
{
    for (const QString& name : FamiliesOf(face))
        if (qtFamilies.contains(name)) return name;
    return QString();
}

bool Speaks(FcPattern* face, const char* language)
{
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(face, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

bool CellSpaced(FcPattern* face)
{
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(face, FC_SPACING, 0, &spacing) == FcResultMatch &&
           spacing >= FC_DUAL;
}

} // namespace

QString QtInstalledFamily(const QStringList& names, const QStringList& files)
{
    const auto faces = InstalledFaces();
    if (!faces) return QString();
    const QStringList qtFamilies = QFontDatabase::families();
    // Names first, in the order asked, then files.
    for (const QString& wanted : names)
        for (int i = 0; i < faces->nfont; ++i)
            if (FamiliesOf(faces->fonts[i]).contains(wanted, Qt::CaseInsensitive)) {
                const QString name = QtNameOf(faces->fonts[i], qtFamilies);
                if (!name.isEmpty()) return name;
            }
    for (const QString& wanted : files)
        for (int i = 0; i < faces->nfont; ++i)
            if (FileNameOf(faces->fonts[i]) == wanted) {
                const QString name = QtNameOf(faces->fonts[i], qtFamilies);
                if (!name.isEmpty()) return name;
            }
    return QString();
}

QStringList QtCellSpacedFamilies(const char* language)
{
    QStringList found;
    const auto faces = InstalledFaces();
    if (!faces) return found;
    const QStringList qtFamilies = QFontDatabase::families();
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        if (!CellSpaced(face) || !Speaks(face, language)) continue;
        const QString name = QtNameOf(face, qtFamilies);
        if (!name.isEmpty() && !found.contains(name)) found << name;
    }
    found.sort();
    return found;
}

namespace {

// The faces the game asks for beside its own, for the letters that one lacks
// (Hangul, simplified Han, half-width Cyrillic), with the language whose
// faces in cells stand for them, and the fixed-pitch fonts that hold them,
// best first: WenQuanYi Micro Hei Mono (Debian's fonts-wqy-microhei) for all.
struct OtherFace {
    const char* face;
    const char* language;
    const char* names[3];
};
const char* const WQY_MONO_NAMES[] = {"WenQuanYi Micro Hei Mono", "文泉驛等寬微米黑", "文泉驿等宽微米黑"};
const OtherFace OTHER_FACES[] = {
    {"GulimChe", "ko", {"NanumGothicCoding", "Noto Sans Mono CJK KR"}},
    {"SimHei", "zh-cn", {"Noto Sans Mono CJK SC"}},
    {"MingLiU", "zh-tw", {"Noto Sans Mono CJK TC"}},
    {"Consolas", "ru", {"DejaVu Sans Mono"}},
};

// Each face by the first of its fonts installed, then the language's faces in
// cells, then the game face's fonts for any character those lack.
void InstallOtherFaceSubstitutions(const QStringList& gameFonts)
{
    for (const OtherFace& other : OTHER_FACES) {
        QStringList substitutes;
        const auto add = [&](const QString& family) {
            if (!family.isEmpty() && !substitutes.contains(family)) substitutes << family;
        };
        QStringList names;
        for (const char* name : WQY_MONO_NAMES) names << QString::fromUtf8(name);
        add(QtInstalledFamily(names, {}));
        for (const char* name : other.names)
            if (name) add(QtInstalledFamily({QString::fromUtf8(name)}, {}));
        for (const QString& family : QtCellSpacedFamilies(other.language)) add(family);
        for (const QString& family : gameFonts) add(family);
        if (!substitutes.isEmpty()) QFont::insertSubstitutions(QString::fromUtf8(other.face), substitutes);
    }
}

} // namespace

void QtInstallFontSubstitutions()
{
    QStringList names, files;
    for (const char* name : GAME_FACE_NAMES) names << QString::fromUtf8(name);
    for (const char* file : GAME_FACE_FILES) files << QString::fromUtf8(file);
    QStringList substitutes;
    const QString face = QtInstalledFamily(names, files);
    if (!face.isEmpty()) substitutes << face;
    // Without it, another Japanese face in cells; failing that, any Japanese
    // face rather than one without the characters.
    for (const QString& family : QtCellSpacedFamilies("ja"))
        if (!substitutes.contains(family)) substitutes << family;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (substitutes.isEmpty() && !japanese.isEmpty()) substitutes << japanese.first();
    if (!substitutes.isEmpty())
        QFont::insertSubstitutions(QString::fromUtf8(GAME_FONT_FACE), substitutes);
    InstallOtherFaceSubstitutions(substitutes);
}
