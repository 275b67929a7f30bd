#include "commandline.h"

#include "crossover.h"
#include "designfile.h"
#include "display.h"
#include "frd.h"
#include "impedancefit.h"
#include "messages.h"
#include "optimiser.h"
#include "partslist.h"
#include "ratings.h"
#include "response.h"
#include "responseplot.h"
#include "savefile.h"
#include "sheet.h"
#include "sound.h"
#include "spice.h"
#include "standardvalues.h"
#include "tables.h"
#include "zma.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace {

enum Status
{
    Success = 0,
    Failure = 1,
    UsageError = 2,
};

const char usage[] = R"(Употреба: brelkot
   или: brelkot FILE.brelkot
   или: brelkot --slope 6|12|18 [--woofer F,R] [--midrange F1,F2,R] [--tweeter F,R]
                [--woofer-driver ДАННИ] [--midrange-driver ДАННИ] [--tweeter-driver ДАННИ]
                [--zobel] [--notch] [--lpad] [--series E6|E12|E24]
                [--parts | --response | --impedance | --spl] [--plot FILE.svg]
                [--ratings] [--power W]
                [--baffle W] [--listen D[,H]] [--frd FILE.frd] [--spice FILE.cir]
                [--sheet FILE.svg|FILE.pdf]
                [--coil-dcr R] [--optimise [--target-level DB] [--band F1,F2]
                [--tolerance C,L,R] [--min-load OHM]]
   или: brelkot --design FILE.brelkot [същите опции]
   или: brelkot --fit FILE.zma

Изчислява пасивни честотни филтри за трилентови озвучителни тела. Без
аргументи отваря прозорците на програмата, а с FILE.brelkot ги отваря с
проекта от файла; с --slope или --design изчислява без прозорец групите,
дадени на командния ред или в проекта, и извежда резултатите.

  --design FILE.brelkot
                      проект, записан от прозорците: стръмност, групи,
                      високоговорители, мрежи, ред, панел, слушател, бобини,
                      целите на --optimise и избраните части; дадената до
                      него опция заменя стойността му (--slope стръмността,
                      --woofer, --midrange, --tweeter и --X-driver групата
                      си, --series реда, --baffle панела, --listen
                      слушателя, --coil-dcr бобините, --target-level, --band,
                      --tolerance и --min-load целите), а --zobel, --notch и
                      --lpad добавят мрежа; без --optimise избраните части
                      са тези на --parts, --response, --impedance, --spl,
                      --plot, --frd и --spice, докато опция не промени
                      проекта
  --slope 6|12|18     стръмност на филтрите в dB на октава
  --woofer F,R        Ниски: честота на разделяне F в Hz, импеданс R в Ом
  --midrange F1,F2,R  Среди: долна F1 и горна F2 честота в Hz, импеданс R в Ом
  --tweeter F,R       Високи: честота на разделяне F в Hz, импеданс R в Ом
  --woofer-driver ДАННИ, --midrange-driver ДАННИ, --tweeter-driver ДАННИ
                      истинският високоговорител на групата (виж по-долу)
  --zobel             добавя Зобел (Rz, Cz) на всеки високоговорител с re и le
  --notch             добавя филтър на резонанса (Rn, Ln, Cn) на всеки
                      високоговорител с re, fs, qes и qms, освен в кутия с
                      отвор
  --lpad              добавя L-pad (Rs, Rp) на всяка група с поне 0.5 dB
                      по-висока чувствителност от най-слабата
  --series E6|E12|E24 предлага стандартни стойности от реда E6, E12 или E24
  --parts             извежда вместо резултатите какво да се купи за двойка
                      тонколони (по реда E12, ако не е даден --series)
  --response          извежда вместо резултатите честотната характеристика
                      (с --series: на частите от реда)
  --impedance         извежда вместо резултатите товара на усилвателя
  --spl               извежда вместо резултатите какво ще измери микрофон
                      при слушателя: собствената характеристика на всеки
                      високоговорител, лицевият панел и местата им
  --ratings           извежда вместо резултатите какво понася всяка купена
                      част при пълната мощност на усилвателя и какво да се
                      купи (по реда E12, ако не е даден --series)
  --power W           усилвател от W вата на 8 Ом, от 1 до 2000 (иначе
                      този на проекта или 100) (за --ratings, --parts и
                      --sheet)
  --baffle W          ширина на лицевия панел в mm, от 50 до 2000 (за --spl)
  --listen D[,H]      слушателят на D m пред панела (от 0.1 до 100, иначе 2),
                      на височина H mm (от -5000 до 5000, иначе y на групата
                      с най-високите честоти) (за --spl)
  --plot FILE.svg     записва графика на честотната характеристика в SVG
                      (изчислението пунктирано, частите от реда E12 или от
                      --series плътно; с --optimise избраните части плътно,
                      най-близките пунктирано); с --spl и фазата
  --frd FILE.frd      записва сумата на --spl като файл с характеристика
  --spice FILE.cir    записва схемата за ngspice и LTspice
  --sheet FILE.svg|FILE.pdf
                      записва лист за сглобяване на страници A4 (SVG или PDF
                      по окончанието): схемата на всяка група с частите от
                      реда E12 или от --series (с --optimise избраните),
                      какво да издържат, частите за двойка тонколони и
                      командния ред
  --coil-dcr R        съпротивление в Ом на бобина от 1 mH, от 0 до 10 (иначе
                      0): всяка бобина от L mH има R·√L Ом последователно
  --optimise          вместо най-близките части избира от реда (E12, ако не е
                      даден --series) тези, с които микрофонът ще измери
                      най-близо до замисъла
  --target-level DB   нивото на всяка група в лентата ѝ, от 0 до 150 dB и до
                      40 dB от това на най-слабата група (иначе то) (за
                      --optimise, с нива)
  --band F1,F2        лентата в Hz, от 10 до 40000, в която се мери
                      отклонението (иначе от fc/8 до 8·fc) (за --optimise)
  --tolerance C,L,R   допуски в проценти на кондензаторите, бобините и
                      резисторите, от 0 до 20 (иначе 5,3,5) (за --optimise)
  --min-load OHM      най-малкият товар на усилвателя в Ом, от 0.5 до 100:
                      частите се избират само така, че |Z| да не пада под
                      него от 20 Hz до 20 kHz (за --optimise)
  --fit FILE.zma      извежда данните на високоговорител, изведени от
                      измерения му импеданс (виж по-долу)
  -h, --help          показва този текст
  --version           показва версията на програмата

Всяка стойност е цяло число само от цифри, както в полетата на прозорците.
Всеки резултат е на отделен ред: група, означение, стойност и мерна единица,
разделени с табулация, например за brelkot --slope 6 --woofer 3000,8:
Ниски	L	0.42	mH

С --series след мерната единица идват още четири колони: най-близката
стандартна стойност, отклонението ѝ в проценти, най-добрата двойка стойности
(кондензаторите се свързват успоредно, бобините последователно) и нейното
отклонение; „-“, когато резултатът е извън обхвата от 0.01 до 1000. При равни
отклонения се взема по-голямата стойност. Например за
brelkot --slope 12 --midrange 500,5000,8 --series E12 първият ред е
Среди	C1	28.15	µF	27	−4.1 %	18 + 10	−0.5 %
Двойка се предлага само когато най-близката стойност се отклонява с повече
от 2 %, и само от две стойности, всяка поне 5 % от сумата им.

С --parts всеки ред е една част: вид, стойност, мерна единица и брой, за
всеки резултат по-близкото от единичната стойност и двойката; кондензаторите
са първи, после бобините, всеки вид по стойност. С --power след мерната
единица идва какво да се купи и неговата мерна единица („-“, когато нищо
не стига); части с една стойност и различно за купуване са на отделни
редове, по-малкото първо, „-“ последно.

С --ratings всеки ред е една купена част, в реда на редовете на --series, и
всяка част от двойка на свой ред, по-голямата първа („C a“, после „C b“):
група, означение, стойност, мерна единица, какво понася частта с два знака
след десетичния знак и какво да се купи с мерната му единица („-“, когато
нищо не стига), например
Ниски	L1	2.7	mH	3.12	A	0.52	A	0.5	mm
Среди	Rs a	2.7	Ом	12.50	W	0.39	W	5	W
Високи	C	4.7	µF	50.91	V	63	V
Усилвател от W вата на 8 Ом дава синус от V = √(8·W) волта (2.83 V е 1 W) на
всяка от 239-те честоти f = 1000·2^(k/24) Hz от 20 Hz до 20 kHz в схемата на
--response и --impedance (с --coil-dcr и с високоговорителите); I и Vc са
токът и напрежението на частта при f:
  резистор     пик = max I²·R и музика = (1/8)·средното на I²·R, във W:
               синус с пълната мощност на най-лошата за частта честота и
               розов шум с осмина от нея, средното на музика до границата
               на усилвателя, до което частта се загрява;
  кондензатор  max √2·|Vc|, във V: върхът на напрежението при пълна мощност;
  бобина       max |I| и √((1/8)·средното на I²), в A.
Двойка кондензатори делят тока по стойностите си, а бобини и резистори
един след друг носят един и същ ток. Да се купи: резистор от 5, 10, 20, 50
или 100 W, най-малкият поне два пъти музиката и поне една пета от пика
(синус с пълна мощност трае секунди, музиката часове); кондензатор от 63,
100, 160, 250, 400 или 630 V, най-малкият поне пика; бобина от медна жица
0.5, 0.6, 0.71, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8 или 2.0 mm, най-тънката, в
която токът на музиката е до 4 A/mm² (по-дебела жица има по-малко
съпротивление: --coil-dcr). Не се смятат топлината, която частта поема от
съседните, насищането на сърцевината на бобината и изрязването на
усилвателя.

С --response първият ред назовава колоните: Hz, дадените групи и Сума;
следват 31 реда за терцоктавните честоти от 20 Hz до 20 kHz с нивото на
всяка група и на сумата в dB, ред Полярност с + или − за всяка група и по
един ред −3 dB за всяка група: честотата в Hz, при която нивото ѝ пада с
3 dB (половината мощност), „-“, където няма такава. Високоговорителите се
смятат за идеални, а първата група е свързана нормално; полярността на
другите е тази, при която сумата е най-равна.

ДАННИ на високоговорител са двойки ключ=стойност, разделени със запетаи:
re (Ом, над 0 до 1000), le (mH, 0 до 1000), r2 (Ом, 0.01 до 1000) и l2 (mH,
0.001 до 1000: загубите в бобината, R2 успоредно на L2 след Le), fs (Hz,
над 0 до 100000), qes и qms (над 0 до 1000), spl (dB при 2.83 V и 1 m, 0
до 200), vas и vb (литри, над 0 до 10000: затворена кутия), fb (Hz, 5 до
500: кутия с отвор, настроена на fb), ql (0.5 до 100, иначе 7: загубите ѝ),
y (mm, височина на центъра му, от -5000 до 5000), z (mm, колко е
акустичният му център зад панела, от -500 до 500), zma (файл с измерен
импеданс: честота, |Z| и фаза на ред), frd (файл с измерена
характеристика: честота, ниво в dB SPL и, ако има, фаза) и step (1: frd е
измерен в безкраен екран и стъпката на --baffle се прилага и към него;
иначе 0); запетая в име на файл се пише \, а обратна наклонена черта \\.
Числата са цифри с най-много една десетична точка (y и z може и с минус
отпред). Нужен е re или zma; fs, qes и qms се дават заедно, vas и vb също и
само с тях; r2 и l2 заедно и само с le над 0; fb само с vas и vb, ql само с
fb, step само с frd; ниво (spl или frd) за всяка дадена група или за никоя.
С нива те са в dB SPL. Например
--woofer-driver re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1,spl=87.5
Частите на мрежите следват резултатите на групата си в реда Rs, Rp, Rn,
Ln, Cn, Rz, Cz; с --parts резисторите са след бобините.

С --impedance първият ред е Hz, Ом и °; следват 31 реда с |Z| и фазата на
товара при терцоктавните честоти и ред Минимум с най-малкото |Z| от 20 Hz
до 20 kHz и честотата му. С високоговорител, мрежа или --impedance
графиката има и втора част с товара на усилвателя.

С --spl първият ред е Hz, дадените групи, Сума и Фаза; следват 31 реда с
нивото на всяка група и на сумата при слушателя и фазата на сумата в цели
градуси, и ред Полярност: за другите групи тази, при която сумата е
най-близо до сумата на мощностите им. --frd записва сумата при
1000·2^(k/48) Hz от 10 Hz до 40 kHz.

С --optimise за всяка дадена група частите на филтъра ѝ и на L-pad се
избират от стойностите на реда и сумите на две от тях (всяка поне 5 % от
сумата), от една трета до три пъти точната стойност: тези, с които сумата на
отклонението на всяка група от собствения ѝ филтър с точни стойности в
резистор и на сумата от сумата на филтрите е най-малка. Всеки ред е част:
група, означение, стойност, мерна единица, избраната част (27 или 18 + 10)
и отклонението ѝ от точната стойност; следват редове Отклонение за всяка
група, за Сума и за Общо (и преди: с най-близките части) в dB, ред
Разсейване: отклонението, под което остават 95 % от 1000 сглобки с части в
допуските си, и ред Товар: най-малкото |Z| на избраните части от 20 Hz до
20 kHz и честотата му, както ги дава --impedance. С --min-load |Z| не пада
под него при честотите 1000·2^(k/24) Hz от 20 Hz до 20 kHz; където такъв
избор не се намери, се казва докъде пада с най-близките части. С --parts, --response, --impedance и --spl се извежда
таблицата за избраните части, а --plot, --frd и --spice записват тях.

--fit извежда на един ред re, le, r2, l2, fs, qes и qms, както ги взима
--woofer-driver, всяко с четири значещи цифри: тези, с които импедансът на
високоговорителя без кутия е най-близо до измерения от 10 Hz до 20 kHz;
следва ред Грешка с отклонението им в проценти:
√(средното на |Zмодел − Zфайл|² / |Zфайл|²). Файл без резонанс (без точка
от 10 Hz до 1 kHz с |Z| поне 1.5 пъти най-малкото) не се взима.

Изходен код: 0 при успех; 1 когато резултатът е твърде голям, когато за
резултат няма стандартна стойност в списъка с части, когато --optimise не
намира части, които държат --min-load, когато графиката, характеристиката,
схемата или листът не може да се запише, когато измерен файл или проект не може да
се прочете или в импеданса няма резонанс, или когато няма графична среда за
прозорците; 2 при грешка в командния ред.
)";

// The options that fill the three groups of every window, each with the
// values it takes in the order of the group's inputs.
struct GroupOption
{
    Group group;
    std::string_view option;
    std::string_view values;
};

const std::array<GroupOption, 3> groupOptions = {{
    {Group::Woofer, "--woofer", "F,R"},
    {Group::Midrange, "--midrange", "F1,F2,R"},
    {Group::Tweeter, "--tweeter", "F,R"},
}};

// The options that give each group's real loudspeaker.
const std::array<std::string_view, 3> driverOptions = {"--woofer-driver", "--midrange-driver",
                                                       "--tweeter-driver"};

struct Request
{
    std::optional<std::string_view> design;
    std::optional<std::string_view> slope;
    std::array<std::optional<std::string_view>, groupOptions.size()> groupValues;
    std::array<std::optional<std::string_view>, driverOptions.size()> driverValues;
    std::optional<std::string_view> series;
    std::optional<std::string_view> plot;
    std::optional<std::string_view> baffle;
    std::optional<std::string_view> listen;
    std::optional<std::string_view> frd;
    std::optional<std::string_view> spice;
    std::optional<std::string_view> sheet;
    std::optional<std::string_view> coilResistance;
    std::optional<std::string_view> targetLevel;
    std::optional<std::string_view> band;
    std::optional<std::string_view> tolerance;
    std::optional<std::string_view> leastLoad;
    std::optional<std::string_view> fit;
    std::optional<std::string_view> power;
    bool ratings = false;
    bool parts = false;
    bool response = false;
    bool impedance = false;
    bool spl = false;
    bool optimise = false;
    NetworkChoices networks;
    // As typed, for the files that record how they were made.
    std::string commandLine;

    // What prints instead of the result lines: one of these at most.
    bool tells() const { return parts || response || impedance || spl; }
};

// Says what was wrong with the command line; ends the program with UsageError.
struct UsageProblem
{
    std::string what;
};

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

const Crossover& crossoverOf(std::string_view decibels)
{
    if (const std::optional<Slope> slope = slopeOfDecibels(decibels))
        return crossover(*slope);
    throw UsageProblem{"--slope трябва да е 6, 12 или 18, а не " + quotedText(decibels)};
}

// Stores the values of one group into the inputs of that group, in their
// order, each checked as its entry box checks a text. Unlike the window's
// error-tolerant box, a number too large for a double is a mistake here too.
void fillGroup(const Crossover& crossover, const GroupOption& group, std::string_view text,
               Values& values)
{
    std::vector<const Input*> inputs;
    for (const Input& input : crossover.inputs) {
        if (input.group == group.group)
            inputs.push_back(&input);
    }
    const std::vector<std::string_view> texts = split(text, ',');
    if (texts.size() != inputs.size()) {
        throw UsageProblem{std::string(group.option) + " иска " + std::string(group.values) +
                           ", а не " + quotedText(text)};
    }
    const std::string option(group.option);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const EntryResult entry = handleTextChanged(texts[i], false);
        switch (entry.action) {
        case EntryAction::Store:
            values.*inputs[i]->value = entry.value;
            break;
        case EntryAction::Ignore:
            throw UsageProblem{option + " " + quotedText(text) + ": липсва стойност"};
        case EntryAction::Reject:
            throw UsageProblem{option + ": " + quotedText(texts[i]) +
                               (CheckNumber(texts[i]) ? " не е цяло число само от цифри"
                                                      : " е твърде голямо число")};
        }
    }
}

std::optional<Series> seriesOf(const Request& request, std::optional<Series> designed)
{
    if (!request.series) {
        // The design's, or E12 for the parts to buy or to choose.
        return designed                                               ? designed
               : request.parts || request.optimise || request.ratings ? std::optional(Series::E12)
                                                                      : std::nullopt;
    }
    if (const std::optional<Series> series = seriesOfName(*request.series))
        return series;
    throw UsageProblem{"--series трябва да е E6, E12 или E24, а не " + quotedText(*request.series)};
}

std::optional<std::string_view>* optionTarget(Request& request, std::string_view name)
{
    if (name == "--design")
        return &request.design;
    if (name == "--slope")
        return &request.slope;
    if (name == "--series")
        return &request.series;
    if (name == "--plot")
        return &request.plot;
    if (name == "--baffle")
        return &request.baffle;
    if (name == "--listen")
        return &request.listen;
    if (name == "--frd")
        return &request.frd;
    if (name == "--spice")
        return &request.spice;
    if (name == "--sheet")
        return &request.sheet;
    if (name == "--coil-dcr")
        return &request.coilResistance;
    if (name == "--target-level")
        return &request.targetLevel;
    if (name == "--band")
        return &request.band;
    if (name == "--tolerance")
        return &request.tolerance;
    if (name == "--min-load")
        return &request.leastLoad;
    if (name == "--fit")
        return &request.fit;
    if (name == "--power")
        return &request.power;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (name == groupOptions[i].option)
            return &request.groupValues[i];
        if (name == driverOptions[i])
            return &request.driverValues[i];
    }
    return nullptr;
}

// The options that take no value.
bool* flagTarget(Request& request, std::string_view name)
{
    if (name == "--parts")
        return &request.parts;
    if (name == "--response")
        return &request.response;
    if (name == "--impedance")
        return &request.impedance;
    if (name == "--spl")
        return &request.spl;
    if (name == "--optimise")
        return &request.optimise;
    if (name == "--ratings")
        return &request.ratings;
    if (name == "--zobel")
        return &request.networks.zobel;
    if (name == "--notch")
        return &request.networks.notch;
    if (name == "--lpad")
        return &request.networks.lpad;
    return nullptr;
}

void write(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Whether what was written to standard output got there; where not (a full
// disk, a closed stream), `cannot` and the reason go to standard error.
bool flushed(std::string_view cannot)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    write(stderr, "brelkot: " + std::string(cannot) + ": " +
                      systemErrorText({errno, std::generic_category()}) + '\n');
    return false;
}

// A driver as its option gives it, before its measured files are read.
struct DriverOption
{
    DriverParameters parameters;
    std::optional<std::string> zma;
    std::optional<std::string> frd;
    bool infiniteBaffle = false; // step=1

    // Whether it gives the group a level: a sensitivity or a measured response.
    bool hasLevel() const { return parameters.spl || frd; }
};

// A number as a driver's and the listener's are written: digits with at
// most one decimal point, after a minus sign where `signedNumber`.
std::optional<double> writtenNumber(std::string_view text, bool signedNumber)
{
    if (signedNumber && text.starts_with('-')) {
        const std::optional<double> magnitude = driverNumber(text.substr(1));
        return magnitude ? std::optional(-*magnitude) : std::nullopt;
    }
    return driverNumber(text);
}

// A number checked as a driver's: its form, then its range.
double checkedNumber(const std::string& where, const DriverField& field, std::string_view value,
                     bool signedNumber)
{
    const std::optional<double> number = writtenNumber(value, signedNumber);
    if (!number) {
        throw UsageProblem{where + std::string(field.key) + "=" + quotedText(value) +
                           (signedNumber ? " не е число от цифри с най-много една десетична "
                                           "точка и знак минус отпред"
                                         : " не е число само от цифри и най-много една "
                                           "десетична точка")};
    }
    if (!field.inRange(*number)) {
        throw UsageProblem{where + std::string(field.key) + " трябва да е " + field.rangeText() +
                           ", а не " + quotedText(value)};
    }
    return *number;
}

// A driver's key=value pairs, split at each comma that is not written
// "\,": there a comma belongs to the value, as "\\" stands for a backslash,
// so that a file's name may hold both.
std::vector<std::string> driverPairs(std::string_view text)
{
    std::vector<std::string> pairs(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size() &&
            (text[at + 1] == ',' || text[at + 1] == '\\'))
            pairs.back() += text[++at];
        else if (text[at] == ',')
            pairs.emplace_back();
        else
            pairs.back() += text[at];
    }
    return pairs;
}

// The keys a driver's option knows, for the message on one it does not.
std::string knownDriverKeys()
{
    std::string keys;
    for (const DriverField& field : driverFields)
        keys += std::string(field.key) + ", ";
    for (const PlaceField& place : placeFields)
        keys += std::string(place.field.key) + ", ";
    return " (познати са " + keys + "zma, frd и step)";
}

DriverOption parseDriverOption(std::string_view option, std::string_view text)
{
    const std::string name(option);
    DriverOption given;
    std::vector<std::string> seen;
    for (const std::string& written : driverPairs(text)) {
        const std::string_view pair = written;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw UsageProblem{name + ": " + quotedText(pair) + " не е ключ=стойност"};
        const std::string_view key = pair.substr(0, equals), value = pair.substr(equals + 1);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            throw UsageProblem{name + ": ключът " + quotedText(key) + " е даден повече от веднъж"};
        seen.emplace_back(key);
        if (key == "zma" || key == "frd") {
            if (value.empty())
                throw UsageProblem{name + ": " + std::string(key) + " иска име на файл"};
            (key == "zma" ? given.zma : given.frd) = std::string(value);
            continue;
        }
        if (key == "step") {
            if (value != "0" && value != "1")
                throw UsageProblem{name + ": step трябва да е 0 или 1, а не " + quotedText(value)};
            given.infiniteBaffle = value == "1";
            continue;
        }
        std::optional<PlaceField> described;
        for (const DriverField& field : driverFields) {
            if (field.key == key)
                described = PlaceField{field, false};
        }
        for (const PlaceField& field : placeFields) {
            if (field.field.key == key)
                described = field;
        }
        if (!described)
            throw UsageProblem{name + ": непознат ключ " + quotedText(key) + knownDriverKeys()};
        given.parameters.*described->field.value =
            checkedNumber(name + ": ", described->field, value, described->signedNumber);
    }
    const DriverParameters& p = given.parameters;
    if (!p.re && !given.zma)
        throw UsageProblem{name + ": липсва re (или zma, измерен импеданс)"};
    if (std::find(seen.begin(), seen.end(), "step") != seen.end() && !given.frd)
        throw UsageProblem{name + ": step иска frd, измерена характеристика"};
    for (DriverRule rule : brokenRules(p)) {
        switch (rule) {
        case DriverRule::ResonanceWhole:
            throw UsageProblem{name + ": fs, qes и qms се дават заедно"};
        case DriverRule::LossyCoilWhole:
            throw UsageProblem{name + ": r2 и l2 се дават заедно"};
        case DriverRule::LossyCoilWithInductance:
            throw UsageProblem{name + ": загубите в бобината (r2 и l2) искат le над 0"};
        case DriverRule::BoxWhole:
            throw UsageProblem{name + ": vas и vb се дават заедно"};
        case DriverRule::BoxWithResonance:
            throw UsageProblem{name + ": кутията (vas и vb) иска резонанса: fs, qes и qms"};
        case DriverRule::VentWithBox:
            throw UsageProblem{name + ": отворът (fb) иска кутията: vas и vb"};
        case DriverRule::LossesWithVent:
            throw UsageProblem{name + ": ql иска отвор (fb)"};
        }
    }
    return given;
}

// Each group's driver from its option, checked before its measurement is
// read. A group is given by its option or by a design; a driver the design
// gives, where no option replaces it, is taken as the windows take it.
std::array<std::optional<DriverOption>, 3>
driverOptionsOf(const Request& request, const std::array<bool, 3>& groupGiven,
                const std::array<bool, 3>& designedDriver)
{
    std::array<std::optional<DriverOption>, 3> given;
    std::vector<bool> levels;
    for (std::size_t i = 0; i < driverOptions.size(); ++i) {
        if (request.driverValues[i]) {
            if (!groupGiven[i]) {
                throw UsageProblem{std::string(driverOptions[i]) + " иска и " +
                                   std::string(groupOptions[i].option)};
            }
            given[i] = parseDriverOption(driverOptions[i], *request.driverValues[i]);
        }
        if (groupGiven[i] && (given[i] || !designedDriver[i]))
            levels.push_back(given[i] && given[i]->hasLevel());
    }
    if (!levelsAgree(levels))
        throw UsageProblem{"ниво (spl или frd) се дава за всяка дадена група или за никоя"};
    return given;
}

// The drivers with their measured impedances and responses read; the first
// file, in the order of the groups and each group's impedance first, that
// cannot be read is named in `problem`. Where there are several, the files
// are read on two threads, each taking the next file not yet taken: reading
// their thousands of lines is most of what --spl from measured files does.
Drivers readDrivers(const std::array<std::optional<DriverOption>, 3>& given, std::string& problem)
{
    std::array<std::optional<std::variant<std::vector<ImpedancePoint>, std::string>>, 3> impedances;
    std::array<std::optional<std::variant<MeasuredResponse, std::string>>, 3> responses;
    // Each group's impedance and then its response, by place.
    std::atomic<std::size_t> taken = 0;
    const auto readFiles = [&] {
        for (std::size_t file; (file = taken++) < 2 * given.size();) {
            const std::optional<DriverOption>& option = given[file / 2];
            if (option && file % 2 == 0 && option->zma)
                impedances[file / 2] = readZma(*option->zma);
            else if (option && file % 2 == 1 && option->frd)
                responses[file / 2] = readFrd(*option->frd);
        }
    };
    const auto files =
        std::accumulate(given.begin(), given.end(), 0, [](int sum, const auto& option) {
            return sum + (option && option->zma) + (option && option->frd);
        });
    {
        std::jthread reader;
        if (files > 1 && std::thread::hardware_concurrency() > 1)
            reader = std::jthread(readFiles);
        readFiles();
    }
    Drivers drivers;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!given[i])
            continue;
        Driver driver{given[i]->parameters, {}, {}};
        if (impedances[i]) {
            if (const std::string* message = std::get_if<std::string>(&*impedances[i])) {
                problem = *message;
                return {};
            }
            driver.measured = std::move(std::get<std::vector<ImpedancePoint>>(*impedances[i]));
        }
        if (responses[i]) {
            if (const std::string* message = std::get_if<std::string>(&*responses[i])) {
                problem = *message;
                return {};
            }
            driver.response = std::move(std::get<MeasuredResponse>(*responses[i]));
            driver.response.infiniteBaffle = given[i]->infiniteBaffle;
        }
        drivers[i] = std::move(driver);
    }
    return drivers;
}

double optionNumber(std::string_view option, std::string_view text, const DriverField& field,
                    bool signedNumber)
{
    return checkedNumber(std::string(option) + ": ", field, text, signedNumber);
}

// Where the loudspeakers are heard from: as the design says, but for the
// baffle's width where --baffle gives it and the listener's distance and
// height where --listen does.
Listening listeningOf(const Request& request, Listening listening)
{
    if (request.baffle)
        listening.baffleWidth = optionNumber("--baffle", *request.baffle, baffleWidths, false);
    if (request.listen) {
        const std::vector<std::string_view> texts = split(*request.listen, ',');
        if (texts.size() > 2)
            throw UsageProblem{"--listen иска D или D,H, а не " + quotedText(*request.listen)};
        listening.distance = optionNumber("--listen", texts[0], listeningDistances, false);
        listening.height.reset();
        if (texts.size() == 2)
            listening.height = optionNumber("--listen", texts[1], listeningHeights, true);
    }
    return listening;
}

// A number of an option that takes one or several, as a driver's are
// written, each checked against its field.
std::vector<double> optionNumbers(std::string_view option, std::string_view text,
                                  const std::vector<const DriverField*>& fields,
                                  std::string_view form)
{
    const std::vector<std::string_view> texts = split(text, ',');
    if (texts.size() != fields.size()) {
        throw UsageProblem{std::string(option) + " иска " + std::string(form) + ", а не " +
                           quotedText(text)};
    }
    std::vector<double> numbers;
    for (std::size_t i = 0; i < texts.size(); ++i)
        numbers.push_back(optionNumber(option, texts[i], *fields[i], false));
    return numbers;
}

// What --optimise aims at: the design's aims, each option in the place of
// its own; none without it. The target level needs a level for every given
// group.
std::optional<Aims> aimsOf(const Request& request, bool everyLevel, const Aims& designed)
{
    if (!request.optimise) {
        for (const auto& [given, option] :
             {std::pair(request.targetLevel, "--target-level"), std::pair(request.band, "--band"),
              std::pair(request.tolerance, "--tolerance"),
              std::pair(request.leastLoad, "--min-load")}) {
            if (given)
                throw UsageProblem{std::string(option) + " е за --optimise: иска и --optimise"};
        }
        return std::nullopt;
    }
    Aims aims = designed;
    // The design's level, as the windows take it, only with every level.
    if (!everyLevel)
        aims.targetLevel.reset();
    if (request.targetLevel) {
        if (!everyLevel) {
            throw UsageProblem{"--target-level иска ниво (spl или frd) на всяка дадена група"};
        }
        aims.targetLevel =
            optionNumber("--target-level", *request.targetLevel, targetLevels, false);
    }
    if (request.band) {
        const std::vector<double> ends =
            optionNumbers("--band", *request.band, {&bandLows, &bandHighs}, "F1,F2");
        if (!(ends[0] < ends[1]))
            throw UsageProblem{"--band: F1 трябва да е под F2, а не " + quotedText(*request.band)};
        aims.band = Band{ends[0], ends[1]};
    }
    if (request.tolerance) {
        const std::vector<double> percents = optionNumbers(
            "--tolerance", *request.tolerance,
            {&tolerancePercents[0], &tolerancePercents[1], &tolerancePercents[2]}, "C,L,R");
        aims.tolerances = {percents[0], percents[1], percents[2]};
    }
    if (request.leastLoad)
        aims.leastLoad = optionNumber("--min-load", *request.leastLoad, leastLoads, false);
    return aims;
}

// The amplifier's rating into 8 ohms: --power's, else the design's.
double powerOf(const Request& request, double designed)
{
    return request.power ? optionNumber("--power", *request.power, amplifierPowers, false)
                         : designed;
}

// A design as a command line gives it: the design file's, each option in
// the place of its value, with the series and what --optimise aims at, or
// the parts the file keeps where they still stand.
struct Command
{
    CrossoverDesign design;
    std::optional<Series> series;
    std::optional<Aims> aims;
    std::optional<PartsChoice> saved;
    double power = usualPower; // W into 8 ohms
};

// The design's texts as its window takes them, then each group given on
// the command line in their place.
Values valuesOf(const Request& request, const Design& file, const Crossover& crossover)
{
    Values values;
    for (std::size_t i = 0; i < crossover.inputs.size(); ++i) {
        const Input& input = crossover.inputs[i];
        const EntryResult entry = handleTextChanged(file.entries[i], input.errorTolerant);
        if (entry.action == EntryAction::Store)
            values.*input.value = entry.value;
    }
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (request.groupValues[i])
            fillGroup(crossover, groupOptions[i], *request.groupValues[i], values);
    }
    return values;
}

// What tells or writes something of the design needs a group with all its
// values.
void requireGroup(const Request& request, const Crossover& crossover, const Values& values)
{
    if (std::any_of(groupOptions.begin(), groupOptions.end(),
                    [&](const GroupOption& g) { return crossover.given(g.group, values); }))
        return;
    if (request.tells() || request.plot || request.frd || request.spice)
        throw UsageProblem{"--parts, --response, --impedance, --spl, --plot, --frd и --spice "
                           "искат група с всички стойности над 0: --woofer, --midrange или "
                           "--tweeter"};
    if (request.ratings)
        throw UsageProblem{"--ratings иска група с всички стойности над 0: --woofer, --midrange "
                           "или --tweeter"};
    if (request.sheet)
        throw UsageProblem{"--sheet иска група с всички стойности над 0: --woofer, --midrange или "
                           "--tweeter"};
    if (request.optimise)
        throw UsageProblem{"--optimise иска група с всички стойности над 0: --woofer, --midrange "
                           "или --tweeter"};
}

// Whether every group with all its values has a level, from its option or
// the design's driver.
bool everyLevel(const Crossover& crossover, const Values& values, const Design& file,
                const std::array<std::optional<DriverOption>, 3>& given)
{
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        const DriverParameters& designed = file.drivers[i].parameters;
        const bool level = given[i]
                               ? given[i]->hasLevel()
                               : file.drivers[i].given() &&
                                     (designed.spl || !file.drivers[i].response.points.empty());
        if (crossover.given(groupOptions[i].group, values) && !level)
            return false;
    }
    return true;
}

// The loudspeakers: each option's driver with its files read, else the
// design's; the networks of both. A file that cannot be read is named in
// `problem`.
Loudspeakers loudspeakersOf(const Request& request, const Design& file,
                            const std::array<std::optional<DriverOption>, 3>& given,
                            std::string& problem)
{
    Loudspeakers loudspeakers{readDrivers(given, problem), request.networks};
    const Drivers designed = driversOf(file.drivers);
    for (std::size_t i = 0; i < designed.size(); ++i) {
        if (!given[i])
            loudspeakers.drivers[i] = designed[i];
    }
    loudspeakers.networks.zobel |= file.networks.zobel;
    loudspeakers.networks.notch |= file.networks.notch;
    loudspeakers.networks.lpad |= file.networks.lpad;
    return loudspeakers;
}

// The deviation is told at 1000·2^(k/24) Hz in the band: one given, or the
// one the crossover frequencies span.
void requireFrequencies(const Aims& aims, const Crossover& crossover, const Values& values)
{
    if (!deviationFrequencies(aims.band.value_or(deviationBand(crossover, values))).empty())
        return;
    if (aims.band)
        throw UsageProblem{"--optimise: в честотната лента няма честота 1000·2^(k/24) Hz"};
    throw UsageProblem{"--optimise: честотите на разделяне не оставят честота за отклонението: то "
                       "се мери на 1000·2^(k/24) Hz от 1/8 от най-ниската до 8 пъти най-високата "
                       "от тях и от 20 Hz до 20 kHz"};
}

// A target level within 40 dB of the groups' own: the deviation weighs each
// error by the pressures over the target's, and far below them runs to
// millions of dB.
void requireReachableLevel(std::string_view text, double level, std::optional<double> reference)
{
    if (reference && std::fabs(level - *reference) > 40) {
        throw UsageProblem{"--target-level: DB трябва да е до 40 dB от нивото на най-слабата "
                           "група, " +
                           oneDecimalText(*reference, ".") + " dB, а не " + quotedText(text)};
    }
}

// The command of the request on the design `file`: every mistake in the
// options as a UsageProblem, then the measured files read; a file that
// cannot be read is named in `problem` and gives nothing.
std::optional<Command> commandOf(const Request& request, const Design& file, std::string& problem)
{
    Command command;
    CrossoverDesign& design = command.design;
    design.slope = request.slope ? crossoverOf(*request.slope).slope : file.slope;
    const Crossover& crossover = ::crossover(design.slope);
    command.series = seriesOf(request, file.series);
    design.values = valuesOf(request, file, crossover);
    std::array<bool, 3> groupGiven{}, designedDriver{};
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        groupGiven[i] =
            request.groupValues[i] || crossover.given(groupOptions[i].group, design.values);
        designedDriver[i] = file.drivers[i].given();
    }
    const auto given = driverOptionsOf(request, groupGiven, designedDriver);
    requireGroup(request, crossover, design.values);
    design.listening = listeningOf(request, file.listening);
    design.coilResistance =
        request.coilResistance
            ? optionNumber("--coil-dcr", *request.coilResistance, coilResistances, false)
            : file.coilResistance;
    command.power = powerOf(request, file.power);
    command.aims = aimsOf(request, everyLevel(crossover, design.values, file, given), file.aims);
    if (command.aims)
        requireFrequencies(*command.aims, crossover, design.values);
    design.loudspeakers = loudspeakersOf(request, file, given, problem);
    if (!problem.empty())
        return std::nullopt;
    if (request.targetLevel) {
        requireReachableLevel(
            *request.targetLevel, *command.aims->targetLevel,
            referenceSensitivity(crossover, design.values, design.loudspeakers.drivers));
    }
    // The parts the file keeps were chosen for its design in their series:
    // an option that changes either leaves the nearest parts.
    if (file.choice && !request.optimise &&
        (!request.series || command.series == file.choice->parts.series) &&
        design == crossoverDesign(file))
        command.saved = file.choice->parts;
    return command;
}

// The locale's decimal separator, as the results show it.
std::string localeSeparator()
{
    return QLocale().decimalPoint().toUtf8().toStdString();
}

// Whether every figure of the ratings is a number a double holds.
bool isFinite(const std::vector<PartRating>& ratings)
{
    return std::all_of(ratings.begin(), ratings.end(), [](const PartRating& part) {
        return std::isfinite(part.peak) && std::isfinite(part.music.value_or(0));
    });
}

// Whether every figure --optimise prints is a number a double holds.
bool isFinite(const Optimised& optimised)
{
    const Deviation& deviation = optimised.deviation;
    return std::isfinite(deviation.total) && std::isfinite(optimised.spread) &&
           std::isfinite(optimised.before.value_or(0));
}

// Says that the series has no parts for `components`, on standard error.
void sayUnsuggested(const std::vector<Unsuggested>& components, std::string_view separator)
{
    write(stderr, "brelkot: няма стандартни стойности от " +
                      valueText(smallestSuggested, separator) + " до " +
                      valueText(largestSuggested, separator) + " за " +
                      namesOfComponents(components) + '\n');
}

void sayTooLarge(const std::vector<Unsuggested>& components)
{
    write(stderr, "brelkot: " + std::string(resultTooLargeMessage) +
                      (components.empty() ? "" : ": " + namesOfComponents(components)) + '\n');
}

void sayLoadBelow(const LoadBelowLeast& below, double least, Series series,
                  std::string_view separator)
{
    write(stderr, "brelkot: " + loadBelowText(below, least, series, separator) + '\n');
}

// Whether a sheet goes to PDF rather than SVG, as its name ends in either case.
bool sheetInPdf(std::string_view path)
{
    const auto endsWith = [&](std::string_view ending) {
        return path.size() >= ending.size() &&
               std::equal(ending.begin(), ending.end(), path.end() - ending.size(),
                          [](char wanted, char c) {
                              return wanted == (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
                          });
    };
    if (endsWith(".pdf"))
        return true;
    if (endsWith(".svg"))
        return false;
    throw UsageProblem{"--sheet записва FILE.svg или FILE.pdf, а не " + quotedText(path)};
}

// The build sheet of the parts the plot draws: the series' nearest (E12's
// unless told) or those chosen, rated for an amplifier of `watts`; nothing
// where a PDF cannot be drawn.
std::optional<std::string> sheetDocument(const Request& request, const Evaluation& evaluation,
                                         double watts, std::string_view separator)
{
    const PartsChoice& bought = evaluation.parts();
    const Evaluation drawn(evaluation,
                           PartsChoice{bought.series.value_or(Series::E12), bought.chosen});
    const std::vector<Drawing> pages = buildSheet(drawn, watts, request.commandLine, separator);
    return sheetInPdf(*request.sheet) ? pdfDocument(pages) : svgDocument(pages);
}

// Writes every result the window would show, captioned as the window
// captions it, with the parts of the networks chosen; or the parts to buy
// for them, their response or the amplifier's load, or the parts the
// optimiser chose; and the files asked for. Returns the exit status.
int tell(const Request& request, const Command& command)
{
    const std::string separator = localeSeparator();
    const CrossoverDesign& design = command.design;
    // With --optimise, its choice of parts stands for the series' nearest,
    // and so does a design file's own choice.
    PartsChoice bought = command.saved.value_or(PartsChoice{command.series, {}});
    std::optional<Optimised> optimised;
    if (command.aims) {
        auto found = optimise(design, *command.series, *command.aims);
        if (const auto* missing = std::get_if<MissingParts>(&found)) {
            // Nothing optimised, printed or written.
            if (!missing->unsuggested.empty())
                sayUnsuggested(missing->unsuggested, separator);
            if (!missing->tooLarge.empty())
                sayTooLarge(missing->tooLarge);
            return Failure;
        }
        if (const auto* below = std::get_if<LoadBelowLeast>(&found)) {
            sayLoadBelow(*below, *command.aims->leastLoad, *command.series, separator);
            return Failure;
        }
        optimised = std::get<Optimised>(std::move(found));
        bought = optimised->parts;
    }
    const Evaluation evaluation(design, bought, separator);
    const Crossover& crossover = evaluation.crossover();
    const Calculation& calculation = evaluation.calculation();

    // A part the series has none for, where a table or a file takes the
    // series' parts (the plot's are E12's unless told), or one no double
    // holds: named, and then no table of the response is printed and no
    // file written, which would leave its group out of a sum or a load that
    // the amplifier does drive.
    MissingParts missing = evaluation.missing();
    if (!bought.series)
        missing.unsuggested =
            missingParts(crossover, evaluation.components(), evaluation.networks(), Series::E12)
                .unsuggested;
    const bool writes = request.plot || request.frd || request.spice || request.sheet;
    // What the parts must withstand, from the circuit the amplifier drives.
    const bool rated = request.ratings || (request.parts && request.power);
    if (!(bought.series &&
          (request.response || request.impedance || request.spl || rated || writes)) &&
        !request.plot && !request.sheet)
        missing.unsuggested.clear();
    std::vector<Unsuggested>& unsuggested = missing.unsuggested;
    std::vector<Unsuggested>& tooLarge = missing.tooLarge;
    const bool blocked = missing.any();
    bool tableTooLarge = false;

    if (rated) {
        if (!blocked) {
            const std::vector<PartRating> ratings = partRatings(evaluation, command.power);
            tableTooLarge = !isFinite(ratings);
            if (!tableTooLarge) {
                write(stdout, request.parts ? ratedPartsLines(ratings, separator)
                                            : ratingsLines(ratings, separator));
            }
        }
    } else if (request.parts) {
        write(stdout, partsLines(evaluation, separator, unsuggested));
    } else if (request.response || request.impedance || request.spl) {
        const Response& response = evaluation.response();
        if (!blocked && !response.groups().empty()) {
            const std::optional<std::string> lines =
                request.response ? responseLines(response, separator)
                : request.impedance
                    ? impedanceLines(response, separator)
                    : soundLines(evaluation.sound(), evaluation.inverted(), separator);
            tableTooLarge = !lines;
            write(stdout, lines.value_or(""));
        }
    } else if (optimised) {
        tableTooLarge = !isFinite(*optimised);
        if (!tableTooLarge)
            write(stdout, optimisedLines(evaluation, *optimised, separator));
    } else {
        write(stdout, resultLines(evaluation.components(), command.series, separator));
    }
    if (!flushed("резултатите не могат да се запишат"))
        return Failure;

    int status = Success;
    // Each file whole or not at all, and why not in Bulgarian.
    const auto save = [&](std::string_view option, std::string_view what,
                          const std::function<std::optional<std::string>()>& text) {
        if (!option.data() || blocked)
            return;
        const std::optional<std::string> bytes = text();
        if (!bytes) {
            tableTooLarge = true;
            return;
        }
        const std::string path(option);
        if (const std::optional<std::string> problem = replaceFile(path, *bytes)) {
            write(stderr, "brelkot: " + std::string(what) + " не може да се запише в " +
                              quotedName(path) + ": " + *problem + '\n');
            status = Failure;
        }
    };
    save(request.plot.value_or(std::string_view()), "графиката",
         [&]() -> std::optional<std::string> {
             const bool withLoad = design.loudspeakers.any() || request.impedance;
             const PartsChoice drawn{bought.series.value_or(Series::E12), bought.chosen};
             // With a choice, the nearest parts dashed beside it, as the windows draw it.
             const Optimised* figures = optimised ? &*optimised : nullptr;
             const ResponsePlot plot = request.spl ? soundPlot(design, drawn, withLoad, figures)
                                                   : responsePlot(design, drawn, withLoad, figures);
             if (!isFinite(plot))
                 return std::nullopt;
             return svgDocument(responseDrawing(plot, plotWidth, plotHeightOf(plot)));
         });
    save(request.frd.value_or(std::string_view()), "характеристиката",
         [&]() -> std::optional<std::string> {
             const std::optional<std::vector<ResponsePoint>> sum =
                 soundSum(evaluation.sound(), evaluation.inverted());
             if (!sum)
                 return std::nullopt;
             return sumFileText(*sum, request.commandLine);
         });
    save(request.spice.value_or(std::string_view()), "схемата",
         [&]() -> std::optional<std::string> {
             auto netlist = spiceNetlist(evaluation, request.commandLine);
             if (const auto* problem = std::get_if<NetlistProblem>(&netlist)) {
                 tooLarge.insert(tooLarge.end(), problem->outOfRange.begin(),
                                 problem->outOfRange.end());
                 return std::nullopt;
             }
             return std::get<std::string>(std::move(netlist));
         });
    if (request.sheet && !blocked) {
        // A PDF is drawn by cairo: where it cannot be, that is said.
        const std::optional<std::string> sheet =
            sheetDocument(request, evaluation, command.power, separator);
        if (sheet) {
            save(*request.sheet, "листът", [&] { return sheet; });
        } else {
            write(stderr, "brelkot: листът не може да се запише в " +
                              quotedName(std::string(*request.sheet)) +
                              ": библиотеката cairo (libcairo2) не може да го начертае\n");
            status = Failure;
        }
    }
    if (!unsuggested.empty()) {
        sayUnsuggested(unsuggested, separator);
        status = Failure;
    }
    if (calculation.overflowed || !tooLarge.empty() || tableTooLarge) {
        sayTooLarge(tooLarge);
        return Failure;
    }
    return status;
}

// The design file --design names, read; nothing where it cannot be, and
// then the reason is said.
std::optional<Design> designFile(const Request& request)
{
    if (!request.design)
        return Design{};
    auto read = readDesign(std::string(*request.design));
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        write(stderr, "brelkot: " + *problem + '\n');
        return std::nullopt;
    }
    return std::get<Design>(std::move(read));
}

// The design from the file and the options, handed over to be told.
int calculate(const Request& request)
{
    const std::optional<Design> file = designFile(request);
    if (!file)
        return Failure;
    std::string problem;
    const std::optional<Command> command = commandOf(request, *file, problem);
    if (!command) {
        write(stderr, "brelkot: " + problem + '\n');
        return Failure;
    }
    return tell(request, *command);
}

// A driver's numbers from its measured impedance, and their error in per
// cent.
int fit(std::string_view path)
{
    auto read = readZma(std::string(path));
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        write(stderr, "brelkot: " + *problem + '\n');
        return Failure;
    }
    const auto fitted = fitImpedance(std::get<std::vector<ImpedancePoint>>(read));
    if (const std::string* reason = std::get_if<std::string>(&fitted)) {
        write(stderr, "brelkot: файлът " + quotedName(path) + ": " + *reason + '\n');
        return Failure;
    }
    const ImpedanceFit& found = std::get<ImpedanceFit>(fitted);
    char percent[32];
    const auto end = std::to_chars(percent, percent + sizeof percent, found.error * 100,
                                   std::chars_format::fixed, 2)
                         .ptr;
    write(stdout, fittedKeys(found.driver) + "\nГрешка\t" + std::string(percent, end) + "\t%\n");
    return flushed("данните не може да се запишат") ? Success : Failure;
}

// A word as a POSIX shell reads it back: as it is where it holds nothing the
// shell would take apart, else in single quotes.
std::string shellWord(std::string_view word)
{
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("=,._/:+-").find(c) != std::string_view::npos;
    });
    if (plain)
        return std::string(word);
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int run(int argc, char* argv[])
{
    Request request;
    int options = 0;
    for (int i = 1; i < argc; ++i, ++options) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            write(stdout, usage);
            return flushed("текстът не може да се запише") ? Success : Failure;
        }
        if (argument == "--version") {
            write(stdout, "brelkot " BRELKOT_VERSION "\n");
            return flushed("версията не може да се запише") ? Success : Failure;
        }
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string_view name = argument.substr(0, equals);
        if (bool* flag = flagTarget(request, name)) {
            if (equals != argument.npos)
                throw UsageProblem{"опцията " + std::string(name) + " не приема стойност"};
            if (*flag)
                throw UsageProblem{"опцията " + std::string(name) + " е дадена повече от веднъж"};
            *flag = true;
            continue;
        }
        std::optional<std::string_view>* target = optionTarget(request, name);
        if (!target) {
            throw UsageProblem{
                (argument.starts_with('-') ? "непозната опция " : "неочакван аргумент ") +
                quotedText(name)};
        }
        if (*target)
            throw UsageProblem{"опцията " + std::string(name) + " е дадена повече от веднъж"};
        if (equals != argument.npos)
            *target = argument.substr(equals + 1);
        else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
            *target = argv[++i];
        else
            throw UsageProblem{"опцията " + std::string(name) + " иска стойност"};
    }
    if (request.fit) {
        if (options > 1)
            throw UsageProblem{"--fit не се дава с други опции"};
        return fit(*request.fit);
    }
    if (!request.slope && !request.design)
        throw UsageProblem{"липсва --slope или --design"};
    if (int(request.parts) + int(request.response) + int(request.impedance) + int(request.spl) > 1)
        throw UsageProblem{"--parts, --response, --impedance и --spl не може заедно: всяка извежда "
                           "друго"};
    if (request.frd && !request.spl)
        throw UsageProblem{"--frd записва сумата на --spl: иска и --spl"};
    if (request.ratings && request.tells())
        throw UsageProblem{"--ratings не може с --parts, --response, --impedance и --spl: всяка "
                           "извежда друго"};
    if (request.power && !request.ratings && !request.parts && !request.sheet)
        throw UsageProblem{"--power е за --ratings, --parts и --sheet: иска някоя от тях"};
    if (request.sheet)
        sheetInPdf(*request.sheet);
    request.commandLine = "brelkot";
    for (int i = 1; i < argc; ++i)
        request.commandLine += ' ' + shellWord(argv[i]);
    return calculate(request);
}

// Qt's own options for the windows, which a desktop may give: a session
// manager that restarts the program passes -session.
bool isQtOption(std::string_view argument)
{
    static constexpr std::string_view options[] = {
        "-platform", "-platformtheme", "-plugin",  "-display",         "-session",
        "-style",    "-stylesheet",    "-reverse", "-qwindowgeometry", "-qwindowtitle"};
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    return std::find(std::begin(options), std::end(options), argument) != std::end(options);
}

} // namespace

CrossoverDesign repeatable(CrossoverDesign design)
{
    Loudspeakers& loudspeakers = design.loudspeakers;
    const bool levels =
        referenceSensitivity(crossover(design.slope), design.values, loudspeakers.drivers)
            .has_value();
    for (std::optional<Driver>& driver : loudspeakers.drivers) {
        if (!driver)
            continue;
        if (!levels) {
            driver->parameters.spl.reset();
            driver->response = {};
        }
        driver->parameters = keptByRules(driver->parameters);
    }
    return design;
}

namespace {

// A number as a driver's option writes it, with a minus where negative.
std::string signedText(double value)
{
    return (value < 0 ? "-" : "") + driverNumberText(std::fabs(value));
}

// A group's option with its values.
std::string groupText(const Crossover& described, const GroupOption& group, const Values& values)
{
    std::string text = ' ' + std::string(group.option);
    char separator = ' ';
    for (const Input& input : described.inputs) {
        if (input.group != group.group)
            continue;
        // Every value came from a string of digits, and the shortest
        // text of a whole double reads back as the same double.
        text += separator + driverNumberText(values.*input.value);
        separator = ',';
    }
    return text;
}

// A group's driver option: its numbers, and its measured files by their
// paths.
std::string driverText(std::size_t group, const Driver& driver, const Repeated& repeated)
{
    const DriverParameters& p = driver.parameters;
    std::string keys;
    const auto add = [&](std::string_view key, const std::string& value) {
        keys += (keys.empty() ? "" : ",") + std::string(key) + '=' + value;
    };
    for (const DriverField& field : driverFields) {
        if (const std::optional<double>& value = p.*field.value)
            add(field.key, signedText(*value));
    }
    for (const PlaceField& place : placeFields) {
        if (const std::optional<double>& value = p.*place.field.value)
            add(place.field.key, signedText(*value));
    }
    // A comma or a backslash in a file's name, as a driver's option takes it.
    const auto path = [](std::string_view name) {
        std::string written;
        for (char c : name)
            written += c == ',' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
        return written;
    };
    if (!driver.measured.empty())
        add("zma", path(repeated.measuredPaths[group]));
    if (!driver.response.points.empty())
        add("frd", path(repeated.responsePaths[group]));
    if (driver.response.infiniteBaffle)
        add("step", "1");
    return ' ' + std::string(driverOptions[group]) + ' ' + shellWord(keys);
}

// The networks' flags, in the order of the help.
constexpr std::pair<bool NetworkChoices::*, std::string_view> networkFlags[] = {
    {&NetworkChoices::zobel, " --zobel"},
    {&NetworkChoices::notch, " --notch"},
    {&NetworkChoices::lpad, " --lpad"},
};

std::string listenText(const Listening& listening)
{
    return " --listen " + signedText(listening.distance) +
           (listening.height ? ',' + signedText(*listening.height) : "");
}

// --optimise with each aim that differs from `from`; nothing where `from`
// has one that `aims` takes away, which no option says.
std::optional<std::string> optimiseText(const Aims& aims, const Aims& from)
{
    std::string text = " --optimise";
    if (aims.targetLevel != from.targetLevel) {
        if (!aims.targetLevel)
            return std::nullopt;
        text += " --target-level " + driverNumberText(*aims.targetLevel);
    }
    if (aims.band != from.band) {
        if (!aims.band)
            return std::nullopt;
        text +=
            " --band " + driverNumberText(aims.band->low) + ',' + driverNumberText(aims.band->high);
    }
    const Tolerances& tolerances = aims.tolerances;
    if (tolerances != from.tolerances) {
        text += " --tolerance " + driverNumberText(tolerances.capacitors) + ',' +
                driverNumberText(tolerances.coils) + ',' + driverNumberText(tolerances.resistors);
    }
    if (aims.leastLoad != from.leastLoad) {
        if (!aims.leastLoad)
            return std::nullopt;
        text += " --min-load " + driverNumberText(*aims.leastLoad);
    }
    return text;
}

// The command line of a design opened from a file: --design and what
// differs from it; nothing where something the file gives is taken away.
std::optional<std::string> openedLine(const CrossoverDesign& given, std::optional<Series> series,
                                      const Repeated& repeated)
{
    const Opened& opened = *repeated.opened;
    const CrossoverDesign& file = opened.design;
    // The inputs and their groups are the same in every window.
    const Crossover& described = crossover(given.slope);
    std::string command = "brelkot --design " + shellWord(opened.path);
    if (given.slope != file.slope)
        command += " --slope " + std::to_string(decibelsPerOctave(given.slope));
    for (const GroupOption& group : groupOptions) {
        const bool now = described.given(group.group, given.values);
        if (!now && described.given(group.group, file.values))
            return std::nullopt;
        if (now &&
            std::any_of(described.inputs.begin(), described.inputs.end(), [&](const Input& input) {
                return input.group == group.group &&
                       given.values.*input.value != file.values.*input.value;
            }))
            command += groupText(described, group, given.values);
    }
    const Loudspeakers loudspeakers = repeatable(given).loudspeakers;
    const Loudspeakers designed = repeatable(file).loudspeakers;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        const std::optional<Driver>& driver = loudspeakers.drivers[i];
        if (!described.given(groupOptions[i].group, given.values) || driver == designed.drivers[i])
            continue;
        if (!driver)
            return std::nullopt;
        command += driverText(i, *driver, repeated);
    }
    for (const auto& [chosen, flag] : networkFlags) {
        if (designed.networks.*chosen && !(loudspeakers.networks.*chosen))
            return std::nullopt;
        if (loudspeakers.networks.*chosen && !(designed.networks.*chosen))
            command += flag;
    }
    if (series != opened.series) {
        if (!series)
            return std::nullopt;
        command += " --series " + std::string(name(*series));
    }
    const Listening &listening = given.listening, &heard = file.listening;
    if (listening.baffleWidth != heard.baffleWidth) {
        if (!listening.baffleWidth)
            return std::nullopt;
        command += " --baffle " + signedText(*listening.baffleWidth);
    }
    if (listening.distance != heard.distance || listening.height != heard.height)
        command += listenText(listening);
    if (given.coilResistance != file.coilResistance)
        command += " --coil-dcr " + signedText(given.coilResistance);
    if (repeated.optimised) {
        const std::optional<std::string> aims = optimiseText(*repeated.optimised, opened.aims);
        if (!aims)
            return std::nullopt;
        command += *aims;
    }
    if (repeated.sound)
        command += " --spl";
    return command;
}

} // namespace

std::string commandLineFor(const CrossoverDesign& given, std::optional<Series> series,
                           const Repeated& repeated)
{
    if (repeated.opened) {
        if (std::optional<std::string> command = openedLine(given, series, repeated))
            return *std::move(command);
    }
    const Values& values = given.values;
    const Crossover& described = crossover(given.slope);
    std::string command = "brelkot --slope " + std::to_string(decibelsPerOctave(given.slope));
    for (const GroupOption& group : groupOptions) {
        if (described.given(group.group, values))
            command += groupText(described, group, values);
    }
    const Loudspeakers loudspeakers = repeatable(given).loudspeakers;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (loudspeakers.drivers[i] && described.given(groupOptions[i].group, values))
            command += driverText(i, *loudspeakers.drivers[i], repeated);
    }
    for (const auto& [chosen, flag] : networkFlags) {
        if (loudspeakers.networks.*chosen)
            command += flag;
    }
    if (series)
        command += " --series " + std::string(name(*series));
    const Listening& listening = given.listening;
    if (listening.baffleWidth)
        command += " --baffle " + signedText(*listening.baffleWidth);
    if (listening.distance != Listening().distance || listening.height)
        command += listenText(listening);
    if (given.coilResistance > 0)
        command += " --coil-dcr " + signedText(given.coilResistance);
    if (repeated.optimised)
        command += *optimiseText(*repeated.optimised, Aims{});
    if (repeated.sound)
        command += " --spl";
    return command;
}

std::optional<std::string> designToOpen(int argc, char* argv[])
{
    static constexpr std::string_view extension = ".brelkot";
    if (argc != 2)
        return std::nullopt;
    const std::string_view argument = argv[1];
    if (argument.starts_with('-') || argument.size() < extension.size() ||
        !std::equal(extension.begin(), extension.end(), argument.end() - extension.size(),
                    [](char wanted, char c) {
                        return wanted == (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
                    }))
        return std::nullopt;
    return std::string(argument);
}

std::optional<int> runCommandLine(int argc, char* argv[])
{
    if (argc <= 1 || isQtOption(argv[1]) || designToOpen(argc, argv))
        return std::nullopt;
    try {
        return run(argc, argv);
    } catch (const UsageProblem& problem) {
        write(stderr, "brelkot: " + problem.what + " (вижте brelkot --help)\n");
        return UsageError;
    }
}
