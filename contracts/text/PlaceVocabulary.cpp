#include "text/PlaceVocabulary.h"

#include "pattern/RegexUtilities.h"

#include <array>

namespace Brenvik {

namespace {

using Entry = PlaceVocabulary::NameEntry;
using Suffix = PlaceVocabulary::SuffixChoice;
using Province = PlaceVocabulary::ProvinceAlternative;

constexpr QStringView Special = PlaceVocabulary::SpecialCitySuffix;
constexpr QStringView Metropolitan = PlaceVocabulary::MetropolitanSuffix;
constexpr QStringView SelfGoverningCity = PlaceVocabulary::SelfGoverningCitySuffix;
constexpr QStringView SelfGoverningProvince = PlaceVocabulary::SelfGoverningProvinceSuffix;

constexpr std::array SpecialCityForms{Suffix{Special}, Suffix{u"시"}, Suffix{}};
constexpr std::array MetropolitanForms{Suffix{Metropolitan}, Suffix{u"시"}, Suffix{}};
// 광주 alone or with 시 would also be the city of 광주 in 경기도, which the city list holds.
constexpr std::array GwangjuForms{Suffix{Metropolitan}, Suffix{}};
constexpr std::array SejongForms{Suffix{SelfGoverningCity}, Suffix{u"시"}, Suffix{}};
constexpr std::array GyeonggiForms{Suffix{u"도"}, Suffix{}};
constexpr std::array SelfGoverningProvinceForms{Suffix{SelfGoverningProvince}, Suffix{u"도"},
                                                Suffix{}};
constexpr std::array ChungcheongForms{Suffix{u"청북도"}, Suffix{u"북"}, Suffix{u"청남도"},
                                      Suffix{u"남"}};
constexpr std::array JeollaForms{Suffix{u"북특별자치도"}, Suffix{u"라북도"},
                                 Suffix{u"북"},           Suffix{u"라북도", SelfGoverningProvince},
                                 Suffix{u"라남도"},       Suffix{u"남"}};
constexpr std::array GyeongsangForms{Suffix{u"상북도"}, Suffix{u"북"}, Suffix{u"상남도"},
                                     Suffix{u"남"}};

constexpr std::array<Province, 14> ProvinceTable{{
    {u"서울", SpecialCityForms},
    {u"부산", MetropolitanForms},
    {u"대구", MetropolitanForms},
    {u"인천", MetropolitanForms},
    {u"광주", GwangjuForms},
    {u"대전", MetropolitanForms},
    {u"울산", MetropolitanForms},
    {u"세종", SejongForms},
    {u"경기", GyeonggiForms},
    {u"강원", SelfGoverningProvinceForms},
    {u"충", ChungcheongForms},
    {u"전", JeollaForms},
    {u"경", GyeongsangForms},
    {u"제주", SelfGoverningProvinceForms},
}};

// Cities by province in administrative-code order; 영주 and 영천 share one entry.
constexpr std::array<Entry, 77> CityTable{{
    // 경기도
    {u"수원"},
    {u"성남"},
    {u"의정부"},
    {u"안양"},
    {u"부천"},
    {u"광명"},
    {u"평택"},
    {u"동두천"},
    {u"안산"},
    {u"고양"},
    {u"과천"},
    {u"구리"},
    {u"남양주"},
    {u"오산"},
    {u"시흥"},
    {u"군포"},
    {u"의왕"},
    {u"하남"},
    {u"용인"},
    {u"파주"},
    {u"이천"},
    {u"안성"},
    {u"김포"},
    {u"화성"},
    {u"광주"},
    {u"양주"},
    {u"포천"},
    {u"여주"},
    // 강원특별자치도
    {u"춘천"},
    {u"원주"},
    {u"강릉"},
    {u"동해"},
    {u"태백"},
    {u"속초"},
    {u"삼척"},
    // 충청북도, 충청남도
    {u"청주"},
    {u"충주"},
    {u"제천"},
    {u"천안"},
    {u"공주"},
    {u"보령"},
    {u"아산"},
    {u"서산"},
    {u"논산"},
    {u"계룡"},
    {u"당진"},
    // 전북특별자치도, 전라남도
    {u"전주"},
    {u"군산"},
    {u"익산"},
    {u"정읍"},
    {u"남원"},
    {u"김제"},
    {u"목포"},
    {u"여수"},
    {u"순천"},
    {u"나주"},
    {u"광양"},
    // 경상북도, 경상남도
    {u"포항"},
    {u"경주"},
    {u"김천"},
    {u"안동"},
    {u"구미"},
    {u"영", u"주천"},
    {u"상주"},
    {u"문경"},
    {u"경산"},
    {u"창원"},
    {u"진주"},
    {u"통영"},
    {u"사천"},
    {u"김해"},
    {u"밀양"},
    {u"거제"},
    {u"양산"},
    // 제주특별자치도, 세종특별자치시
    {u"제주"},
    {u"서귀포"},
    {u"세종"},
}};

// Autonomous districts of the special and metropolitan cities (each name once; 동, 서, 남 and
// 북 as one entry), then the districts of the larger cities.
constexpr std::array<Entry, 82> DistrictTable{{
    // 서울특별시
    {u"종로"},
    {u"중"},
    {u"용산"},
    {u"성동"},
    {u"광진"},
    {u"동대문"},
    {u"중랑"},
    {u"성북"},
    {u"강북"},
    {u"도봉"},
    {u"노원"},
    {u"은평"},
    {u"서대문"},
    {u"마포"},
    {u"양천"},
    {u"강서"},
    {u"구로"},
    {u"금천"},
    {u"영등포"},
    {u"동작"},
    {u"관악"},
    {u"서초"},
    {u"강남"},
    {u"송파"},
    {u"강동"},
    {u"", u"동서남북"},
    // 부산, 대구, 인천, 광주, 대전
    {u"영도"},
    {u"부산진"},
    {u"동래"},
    {u"해운대"},
    {u"사하"},
    {u"금정"},
    {u"연제"},
    {u"수영"},
    {u"사상"},
    {u"수성"},
    {u"달서"},
    {u"미추홀"},
    {u"연수"},
    {u"남동"},
    {u"부평"},
    {u"계양"},
    {u"광산"},
    {u"유성"},
    {u"대덕"},
    // 수원, 성남, 안양, 부천, 안산, 고양, 용인
    {u"장안"},
    {u"권선"},
    {u"팔달"},
    {u"영통"},
    {u"수정"},
    {u"중원"},
    {u"분당"},
    {u"만안"},
    {u"동안"},
    {u"원미"},
    {u"소사"},
    {u"오정"},
    {u"상록"},
    {u"단원"},
    {u"덕양"},
    {u"일산동"},
    {u"일산서"},
    {u"처인"},
    {u"기흥"},
    {u"수지"},
    // 청주, 천안, 전주, 창원
    {u"상당"},
    {u"서원"},
    {u"흥덕"},
    {u"청원"},
    {u"동남"},
    {u"서북"},
    {u"완산"},
    {u"덕진"},
    {u"의창"},
    {u"성산"},
    {u"마산합포"},
    {u"마산회원"},
    {u"진해"},
    // 화성
    {u"만세"},
    {u"효행"},
    {u"병점"},
    {u"동탄"},
}};

// Counties by province in administrative-code order (군위 with 경상북도; 고성 once); 영덕 and
// 영양, 울릉 and 울진 share one entry each.
constexpr std::array<Entry, 79> CountyTable{{
    // 부산, 대구, 인천, 울산
    {u"기장"},
    {u"달성"},
    {u"강화"},
    {u"옹진"},
    {u"울주"},
    // 경기도
    {u"연천"},
    {u"가평"},
    {u"양평"},
    // 강원특별자치도
    {u"홍천"},
    {u"횡성"},
    {u"영월"},
    {u"평창"},
    {u"정선"},
    {u"철원"},
    {u"화천"},
    {u"양구"},
    {u"인제"},
    {u"고성"},
    {u"양양"},
    // 충청북도
    {u"보은"},
    {u"옥천"},
    {u"영동"},
    {u"증평"},
    {u"진천"},
    {u"괴산"},
    {u"음성"},
    {u"단양"},
    // 충청남도
    {u"금산"},
    {u"부여"},
    {u"서천"},
    {u"청양"},
    {u"홍성"},
    {u"예산"},
    {u"태안"},
    // 전북특별자치도
    {u"완주"},
    {u"진안"},
    {u"무주"},
    {u"장수"},
    {u"임실"},
    {u"순창"},
    {u"고창"},
    {u"부안"},
    // 전라남도
    {u"담양"},
    {u"곡성"},
    {u"구례"},
    {u"고흥"},
    {u"보성"},
    {u"화순"},
    {u"장흥"},
    {u"강진"},
    {u"해남"},
    {u"영암"},
    {u"무안"},
    {u"함평"},
    {u"영광"},
    {u"장성"},
    {u"완도"},
    {u"진도"},
    {u"신안"},
    // 경상북도
    {u"군위"},
    {u"의성"},
    {u"청송"},
    {u"영", u"덕양"},
    {u"청도"},
    {u"고령"},
    {u"성주"},
    {u"칠곡"},
    {u"예천"},
    {u"봉화"},
    {u"울", u"릉진"},
    // 경상남도
    {u"의령"},
    {u"함안"},
    {u"창녕"},
    {u"남해"},
    {u"하동"},
    {u"산청"},
    {u"함양"},
    {u"거창"},
    {u"합천"},
}};

} // namespace

QStringList PlaceVocabulary::NameEntry::Names() const {
    if (OneOf.isEmpty())
        return {Stem.toString()};
    QStringList names;
    for (const QChar c : OneOf)
        names.append(Stem.toString() + c);
    return names;
}

QString PlaceVocabulary::NameEntry::PatternText() const {
    QString text = RegexUtilities::Literal(Stem);
    if (OneOf.size() == 1)
        text += RegexUtilities::Literal(OneOf);
    else if (!OneOf.isEmpty())
        text += u'[' + OneOf.toString() + u']';
    return text;
}

QStringList PlaceVocabulary::ProvinceAlternative::Names() const {
    QStringList names;
    for (const SuffixChoice& suffix : Suffixes) {
        const QString name = Head.toString() + suffix.Text.toString();
        if (!suffix.OptionalTail.isEmpty())
            names.append(name + suffix.OptionalTail.toString());
        names.append(name);
    }
    return names;
}

QString PlaceVocabulary::ProvinceAlternative::PatternText() const {
    QStringList choices;
    for (const SuffixChoice& suffix : Suffixes) {
        QString choice = RegexUtilities::Literal(suffix.Text);
        if (!suffix.OptionalTail.isEmpty())
            choice += u"(?:" + RegexUtilities::Literal(suffix.OptionalTail) + u")?";
        choices.append(choice);
    }
    // A final bare choice reads as an optional group when it is the only other one.
    if (choices.size() == 2 && choices.last().isEmpty())
        return RegexUtilities::Literal(Head) + u"(?:" + choices.first() + u")?";
    return RegexUtilities::Literal(Head) + u"(?:" + choices.join(u'|') + u')';
}

std::span<const PlaceVocabulary::ProvinceAlternative> PlaceVocabulary::Provinces() {
    return ProvinceTable;
}

std::span<const PlaceVocabulary::NameEntry> PlaceVocabulary::Cities() {
    return CityTable;
}

std::span<const PlaceVocabulary::NameEntry> PlaceVocabulary::Districts() {
    return DistrictTable;
}

std::span<const PlaceVocabulary::NameEntry> PlaceVocabulary::Counties() {
    return CountyTable;
}

const QList<PlaceVocabulary::NameEntry>& PlaceVocabulary::AllDistrictEntries() {
    struct Flattened {
        QStringList SplitNames; // owns the texts of the split county entries
        QList<NameEntry> Entries;
    };
    static const Flattened flattened = [] {
        Flattened result;
        result.Entries.append(QList<NameEntry>(CityTable.begin(), CityTable.end()));
        result.Entries.append(QList<NameEntry>(DistrictTable.begin(), DistrictTable.end()));
        for (const NameEntry& county : CountyTable)
            result.SplitNames.append(county.Names());
        // The texts stay where they are for the life of the process, so the views stay valid.
        for (const QString& name : std::as_const(result.SplitNames))
            result.Entries.append({name});
        return result;
    }();
    return flattened.Entries;
}

} // namespace Brenvik
