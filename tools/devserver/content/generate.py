#!/usr/bin/env python3
"""Writes the development server's sample content as JSON files next to this script.

The files are committed; run this after changing the tables below. The output is
deterministic (fixed seed), so an unchanged script rewrites identical files.
"""
import json
import random
from pathlib import Path

HERE = Path(__file__).resolve().parent
rng = random.Random(20261221)

# Group kind codes as the app styles them.
KIND_CODES = ["Art", "Info", "Kids", "News", "Shop", "Hobby", "Local", "Games",
              "Party", "Market", "Outdoor", "Festival", "Exhibition"]

PLACES = [
    ("마포구", "서울특별시 마포구 월드컵로 212", "망원동", 37.5563, 126.9019),
    ("종로구", "서울특별시 종로구 세종대로 175", "세종로", 37.5725, 126.9769),
    ("강남구", "서울특별시 강남구 테헤란로 152", "역삼동", 37.5006, 127.0364),
    ("송파구", "서울특별시 송파구 올림픽로 300", "신천동", 37.5126, 127.1025),
    ("용산구", "서울특별시 용산구 이태원로 29", "용산동", 37.5345, 126.9770),
    ("성동구", "서울특별시 성동구 왕십리로 83-21", "성수동", 37.5446, 127.0557),
    ("서대문구", "서울특별시 서대문구 연세로 50", "신촌동", 37.5659, 126.9386),
    ("영등포구", "서울특별시 영등포구 국제금융로 10", "여의도동", 37.5251, 126.9255),
    ("중구", "서울특별시 중구 세종대로 110", "태평로", 37.5663, 126.9779),
    ("관악구", "서울특별시 관악구 관악로 145", "봉천동", 37.4784, 126.9516),
    ("노원구", "서울특별시 노원구 노해로 437", "상계동", 37.6542, 127.0568),
    ("은평구", "서울특별시 은평구 은평로 195", "녹번동", 37.6027, 126.9291),
    ("분당구", "경기도 성남시 분당구 판교역로 166", "백현동", 37.3948, 127.1112),
    ("해운대구", "부산광역시 해운대구 해운대해변로 264", "우동", 35.1587, 129.1604),
    ("유성구", "대전광역시 유성구 대학로 99", "궁동", 36.3664, 127.3444),
    ("제주시", "제주특별자치도 제주시 중앙로 217", "이도이동", 33.4996, 126.5312),
]

FEED_CATEGORIES = ["행사", "공지", "모집", "교육", "할인", "봉사"]
FEED_THEMES = [
    ("행사", "주말 플리마켓", "중고 물품과 손수 만든 소품을 나누는 주민 장터입니다."),
    ("행사", "골목 음악회", "동네 연주자들이 여는 작은 야외 공연입니다."),
    ("행사", "한강 걷기 대회", "가족과 함께 걷는 5km 코스 걷기 행사입니다."),
    ("행사", "전통 공예 체험전", "매듭, 한지, 도자기 공예를 직접 체험할 수 있습니다."),
    ("공지", "공영주차장 보수 공사", "공사 기간에는 인근 임시 주차장을 이용해 주세요."),
    ("공지", "도서관 야간 개관", "평일 저녁 10시까지 열람실을 개방합니다."),
    ("공지", "분리배출 요일 변경", "재활용품 배출 요일이 바뀌었습니다."),
    ("공지", "상수도관 교체 안내", "작업 시간에는 수돗물 공급이 잠시 중단됩니다."),
    ("모집", "마을 텃밭 참여자", "봄부터 함께 가꿀 텃밭 참여 가구를 모집합니다."),
    ("모집", "청소년 오케스트라 단원", "악기 경험이 없어도 지원할 수 있습니다."),
    ("모집", "동네 책방 북클럽", "한 달에 한 권을 함께 읽고 이야기합니다."),
    ("교육", "어린이 코딩 캠프", "블록 코딩으로 게임을 만들어 보는 방학 캠프입니다."),
    ("교육", "자전거 수리 교실", "펑크 수리와 체인 관리법을 배웁니다."),
    ("교육", "시니어 스마트폰 강좌", "사진 보내기와 영상 통화를 천천히 배웁니다."),
    ("할인", "전통시장 장보기 할인", "시장 상품권으로 결제하면 추가 할인을 받습니다."),
    ("할인", "공공자전거 정기권 할인", "연말까지 정기권을 할인된 가격에 판매합니다."),
    ("봉사", "골목 청소 봉사", "매달 첫째 토요일에 골목을 함께 청소합니다."),
    ("봉사", "어르신 도시락 배달", "홀로 사는 어르신께 도시락을 전해 드립니다."),
    ("봉사", "유기견 보호소 산책", "보호소 강아지들과 함께 산책합니다."),
]
ORGANIZERS = ["주민센터", "구청 문화과", "마을공동체", "청년센터", "구립도서관", "상인회", "자원봉사센터"]
FEED_TAGS = ["가족", "무료", "야외", "주말", "어린이", "어르신", "반려동물", "초보 환영", "선착순", "온라인 신청"]
WEEKDAYS = ["월", "화", "수", "목", "금", "토", "일"]
NOTES = [
    "토요일 오전에 가 볼 것.",
    "아이랑 같이 신청하기\n준비물 미리 챙기기",
    "지난번에 좋았음. 이번에도 참여!",
    "주차가 어렵다고 하니 버스 타고 가기.",
    "친구에게 링크 보내 주기",
]


def iso(day, hour, minute=0):
    return f"2026-12-{day:02d}T{hour:02d}:{minute:02d}:00+09:00"


def feed_items():
    items = []
    for n in range(1, 127):
        category, theme, summary = FEED_THEMES[(n * 7) % len(FEED_THEMES)]
        district, address, dong, _, _ = PLACES[(n * 5) % len(PLACES)]
        day = 1 + (n * 3) % 28
        weekday = WEEKDAYS[(day + 1) % 7]
        vote = rng.choice([0, 0, 0, 1, -1])
        score = rng.randint(-3, 48) if n % 9 else 0
        count = rng.choice([None, 12, 20, 30, 45, 60, 100])
        fee = rng.choice([None, 0, 5000, 10000, 15000, 30000])
        item = {
            "id": f"f{n:03d}",
            "name": f"{dong} {theme}",
            "metaText1": district,
            "type": category,
            "metaText3": f"12월 {day}일 ({weekday})",
            "detailText1": f"{dong} {['주민센터', '공원', '광장', '도서관', '체육관'][n % 5]}",
            "detailText2": f"{9 + n % 9}:00 ~ {12 + n % 9}:00",
            "detailText3": ["누구나", "초등학생", "성인", "만 60세 이상", "가족 단위"][n % 5],
            "website": f"https://example.com/brenvik/feed/f{n:03d}" if n % 4 else None,
            "detailText4": f"02-{2100 + n:04d}-{1000 + (n * 37) % 9000:04d}",
            "metaText4": ORGANIZERS[n % len(ORGANIZERS)],
            "summary": f"{summary} 장소는 {address}입니다." if n % 6 else None,
            "attributes": "준비물: 개인 물병\n주차: 불가\n우천 시: 실내 진행" if n % 3 == 0 else None,
            "linkUrl": f"https://example.org/brenvik/apply/f{n:03d}" if n % 5 == 0 else None,
            "itemStatus": ["접수 중", "마감 임박", None, "접수 마감", None][n % 5],
            "note": NOTES[n % len(NOTES)] if n % 8 == 0 else None,
            "myVote": vote,
            "score": score,
            "auxNumber": n,
            "auxTime": iso(day, 8 + n % 10, (n * 13) % 60),
            "tags": rng.sample(FEED_TAGS, k=1 + n % 3),
            "count": count,
            "amount": None if count is None or fee is None else fee * 10000,
            "secondCount": None if count is None else rng.randint(0, count),
            "thirdCount": None if count is None else count,
            "countUnit": None if count is None else "명",
            "countText": "현장 접수 가능" if n % 11 == 0 else None,
        }
        items.append(item)
    return {"items": items, "total": len(items), "categories": FEED_CATEGORIES}


ENTITY_ROWS = [
    # category, title, subtitle, info line, form title (None: no form), place index
    ("Place", "망원한강공원", "강변 산책과 자전거", "공원", None, 0),
    ("Event", "겨울 빛 축제", "12월 한 달간 야간 개장", "축제", "관람 예약", 1),
    ("CultureFacility", "마포아트센터", "공연장과 전시실", "공연장", "대관 신청", 0),
    ("SportsFacility", "송파 실내수영장", "25m 6레인", "수영장", "강습 신청", 3),
    ("Restaurant", "을지로 노포 칼국수", "40년 된 손칼국수집", "식당", None, 8),
    ("Market", "망원시장", "전통시장", "시장", None, 0),
    ("Medical", "종로 보건소", "예방접종과 건강검진", "보건소", "검진 예약", 1),
    ("PublicOffice", "성수1가 주민센터", "민원과 주민 프로그램", "주민센터", "프로그램 신청", 5),
    ("Education", "서대문 청소년 과학관", "체험형 과학 교실", "교육시설", "교실 신청", 6),
    ("Attraction", "남산 서울타워", "전망대", "관광지", None, 4),
    ("Unclassified", "여의도 임시 선별 공간", "운영 시간 확인 필요", "기타", None, 7),
    ("Place", "서울숲", "가족 나들이 공원", "공원", None, 5),
    ("CultureFacility", "은평 한옥 도서관", "한옥에서 읽는 책", "도서관", "열람석 예약", 11),
    ("SportsFacility", "관악 구민체육센터", "헬스장과 배드민턴장", "체육관", "사물함 신청", 9),
    ("Restaurant", "해운대 돼지국밥", "새벽까지 영업", "식당", None, 13),
    ("Market", "명동 야시장", "금·토 야간 운영", "야시장", None, 8),
    ("Medical", "노원 어린이 병원", "소아청소년과", "병원", None, 10),
    ("PublicOffice", "분당 구청 민원실", "여권과 등본 발급", "구청", "방문 예약", 12),
    ("Education", "유성 평생학습관", "성인 강좌", "학습관", "강좌 신청", 14),
    ("Attraction", "제주 동문시장 야경", "시장과 바다 야경", "관광지", None, 15),
    ("Event", "한강 새해 해맞이", "1월 1일 새벽", "행사", "참가 신청", 7),
    ("Place", "용산가족공원", "잔디 광장과 연못", "공원", None, 4),
    ("CultureFacility", "세종문화회관", "대극장·체임버홀", "공연장", None, 1),
    ("Education", "강남 창업 교실", "청년 창업 강좌", "교육시설", "강좌 신청", 2),
    ("SportsFacility", "노원 빙상장", "겨울 야외 스케이트장", "빙상장", "단체 예약", 10),
    ("Market", "광장시장", "먹거리 골목", "시장", None, 1),
    ("Medical", "영등포 치과 의원", "야간 진료", "의원", None, 7),
    ("Attraction", "경복궁 야간 관람", "한정 야간 개방", "궁궐", "관람 예약", 1),
    ("Restaurant", "성수 베이커리 카페", "주말 브런치", "카페", None, 5),
    ("Place", "노을공원 캠핑장", "가족 캠핑", "캠핑장", "캠핑 예약", 0),
    ("Event", "마포 책 축제", "출판사 부스와 낭독회", "축제", None, 0),
    ("PublicOffice", "중구 청년센터", "상담과 공간 대여", "센터", "공간 예약", 8),
    ("Education", "관악 어린이 영어도서관", "영어 그림책", "도서관", None, 9),
    ("CultureFacility", "해운대 문화회관", "전시와 공연", "공연장", None, 13),
]


def form_fields(title, index):
    fields = [
        {"id": "name", "label": "신청자 이름", "value": None, "kind": "Plain",
         "hint": "실명을 입력하세요", "fieldFlag": False},
        {"id": "phone", "label": "연락처", "value": "010-2345-6789", "kind": "Confirmed",
         "hint": "본인 인증된 번호", "fieldFlag": False},
        {"id": "date", "label": "희망 날짜", "value": f"2026-12-{10 + index % 18:02d}",
         "kind": "Provisional", "hint": "확정 전 날짜", "fieldFlag": False},
        {"id": "people", "label": "인원", "value": str(1 + index % 4), "kind": "Plain",
         "hint": "숫자만 입력", "fieldFlag": False},
        {"id": "memo", "label": "요청 사항", "value": "", "kind": "Plain",
         "hint": "전달할 내용을 적어 주세요", "fieldFlag": True},
    ]
    return {"formId": f"form-{index:02d}", "fields": fields,
            "timestamp": iso(1 + index % 20, 10), "content": "draft",
            "notice": f"{title} 양식"}


def entities(feed):
    result = []
    for index, (category, title, subtitle, kind, form_title, place) in enumerate(ENTITY_ROWS,
                                                                            start=1):
        district, address, dong, _, _ = PLACES[place]
        parent = feed["items"][(index * 11) % len(feed["items"])] if index % 3 == 0 else None
        entity = {
            "id": f"e{index:02d}",
            "category": category,
            "reference": f"REF-{2026}{index:04d}",
            "title": title,
            "shortDescription": f"{subtitle}. {district}에 있습니다.",
            "url": f"https://example.com/brenvik/places/e{index:02d}",
            "infoText": None,
            "infoLine1": kind,
            "infoLine2": district,
            "infoLine3": ["연중무휴", "월요일 휴무", "평일 09:00~18:00", None][index % 4],
            "address": address,
            "subtitle": subtitle,
            "keywords": [kind, dong] + (["주차 가능"] if index % 2 else []),
            "changedAt": iso(1 + index % 20, 9),
            "recordedAt": iso(1, 0),
            "measure": round(1.5 + index * 0.25, 2),
            "tagNames": rng.sample(["가족", "데이트", "실내", "야외", "무료", "예약 필수"], k=index % 3),
            "isMarked": index % 5 == 0,
            "ordinal": index,
            "isFollowed": index % 4 == 1,
            "hasForm": form_title is not None,
            "counter": index * 7,
            "distance": round(0.3 + (index * 1.37) % 24, 2),
            "item": parent["name"] if parent else None,
            "parentId": parent["id"] if parent else None,
        }
        description = (f"{title}은(는) {address}에 있는 {kind}입니다. {subtitle}.\n"
                       f"대중교통: 가까운 지하철역에서 도보 10분 이내입니다.")
        result.append({"entity": entity, "description": description if index % 4 else None,
                       "form": form_fields(form_title, index) if form_title else None})
    return result


GROUP_ROWS = [
    # name, title, region index, countdown, marked, topics
    ("마포 주말 장터 모임", "손수 만든 물건을 나누는 장터", 0, 3, False, ["market", "family"]),
    ("종로 역사 산책", "궁궐과 골목을 걷는 해설 산책", 1, 0, False, ["history", "walk"]),
    ("강남 스타트업 포럼", "창업가 네트워킹", 2, 12, False, ["startup", "talk"]),
    ("송파 아이 돌봄 나눔", "공동 육아와 장난감 교환", 3, None, False, ["kids", "family"]),
    ("용산 밤 산책단", "야경 명소를 함께 걷기", 4, 6, True, ["walk", "night"]),
    ("성수 공방 투어", "가죽·목공 공방 체험", 5, -2, False, ["craft", "market"]),
    ("신촌 보드게임 클럽", "매주 금요일 저녁", 6, 1, False, ["game", "talk"]),
    ("여의도 러닝 크루", "한강 10km 달리기", 7, None, False, ["run", "walk"]),
    ("중구 전시 나들이", "이달의 무료 전시", 8, 9, False, ["art", "history"]),
    ("관악 과학 토요일", "어린이 과학 실험", 9, 4, False, ["science", "kids"]),
    ("노원 가족 캠핑", "노을공원 캠핑 모임", 10, None, True, ["camp", "family"]),
    ("은평 한옥 독서회", "한옥 도서관 낭독 모임", 11, 15, False, ["book", "talk"]),
    ("분당 자전거 동호회", "탄천 따라 달리기", 12, 2, False, ["bike", "run"]),
    ("해운대 바다 정화", "해변 쓰레기 줍기", 13, 7, False, ["volunteer", "walk"]),
    ("유성 천문 관측회", "겨울 별자리 보기", 14, None, False, ["science", "night"]),
    ("제주 올레 함께 걷기", "올레길 구간 완주", 15, 20, False, ["walk", "nature"]),
]

TOPICS = [("market", "장터"), ("family", "가족"), ("history", "역사"), ("walk", "걷기"),
          ("startup", "창업"), ("talk", "모임"), ("kids", "어린이"), ("night", "야간"),
          ("craft", "공예"), ("game", "게임"), ("run", "달리기"), ("art", "전시"),
          ("science", "과학"), ("camp", "캠핑"), ("book", "독서"), ("bike", "자전거"),
          ("volunteer", "봉사"), ("nature", "자연")]
TOPIC_NAMES = dict(TOPICS)


def table_block(group_name, number):
    header = [{"text": "구분", "isHeader": True, "columnSpan": 1, "rowSpan": 1},
              {"text": "일정", "isHeader": True, "columnSpan": 2, "rowSpan": 1}]
    first = [{"text": "1회차", "columnSpan": 1, "rowSpan": 2},
             {"text": "12월 14일", "columnSpan": 1, "rowSpan": 1},
             {"text": "오전 10시", "columnSpan": 1, "rowSpan": 1}]
    second = [{"text": "12월 21일", "columnSpan": 1, "rowSpan": 1},
              {"text": "오후 2시", "columnSpan": 1, "rowSpan": 1}]
    nested = [{"blocks": [{"type": "p", "text": "준비물", "isBold": True},
                          {"type": "p", "text": "편한 신발, 물, 장갑"}],
               "columnSpan": 3, "rowSpan": 1}]
    return {"type": "table", "columnCount": 3, "rows": [header, first, second, nested]}


def document(group, number, entry_name, address):
    blocks = [
        {"type": "h", "text": entry_name, "level": 1},
        {"type": "p", "text": f"{group['groupName']}의 {number}번째 안내입니다."},
        {"type": "p", "text": f"모이는 곳은 {address} 앞입니다."},
        {"type": "h", "text": "일정", "level": 2},
        table_block(group["groupName"], number),
        {"type": "sep"},
        {"type": "p", "text": "신청은 선착순이며 당일 취소는 어렵습니다.", "isBold": True},
        {"type": "h", "text": "문의", "level": 3},
        {"type": "p", "text": f"모임 운영진: 02-{3000 + number:04d}-{1234 + number:04d}"},
    ]
    return {"version": 2, "extraNumber": number, "blocks": blocks}


def groups():
    details, documents = [], {}
    for index, (name, title, place, countdown, marked, topics) in enumerate(GROUP_ROWS, start=1):
        district, address, dong, latitude, longitude = PLACES[place]
        group_id = f"g{index:02d}"
        kind = KIND_CODES[(index - 1) % len(KIND_CODES)]
        group = {
            "id": group_id, "kind": kind, "groupName": name, "title": title,
            "url": f"https://example.com/brenvik/groups/{group_id}",
            "subtitle": f"{dong} 기반 모임" if index % 3 else None,
            "primaryInfo": f"회원 {20 + index * 9}명",
            "secondaryInfo": ["매주 토요일", "격주 일요일", "매월 첫째 주", None][index % 4],
            "region": district if index % 7 else None,
            "sizeInfo": f"{20 + index * 9}명",
            "remarks": None,
            "countdown": countdown,
            "isMarked": marked,
            "isFollowed": index % 5 == 2,
            "changedAt": iso(1 + index, 18),
            "topics": [TOPIC_NAMES[t] for t in topics],
            "distance": round(0.8 + index * 1.9, 1),
            "latitude": latitude if index % 8 else None,
            "longitude": longitude if index % 8 else None,
            "metaText4": kind if index % 2 else None,
            "isAlternateMarker": index % 3 == 0,
            "extraLabel": "다음 모임" if index % 4 == 0 else None,
            "extraValue": f"12월 {10 + index}일" if index % 4 == 0 else None,
            "extraNote": "우천 시 취소" if index % 8 == 0 else None,
        }
        entries = []
        for number in range(1, 2 + index % 4):
            entry_name = ["모임 안내", "준비물과 복장", "지난 모임 후기", "회비 정산"][number - 1]
            has_document = index % 6 != 0
            entries.append({"number": number, "name": entry_name,
                            "quantity": number * 10 if number % 2 else None,
                            "primaryFlag": number == 1, "secondaryFlag": False,
                            "url": f"https://example.com/brenvik/groups/{group_id}/{number}",
                            "hasDocument": has_document})
            if has_document:
                documents[f"{group_id}-{number}"] = document(group, number, entry_name, address)
        details.append({
            "group": group,
            "description": (f"{name}은(는) {district}에서 활동하는 모임입니다. "
                            f"주로 {address} 주변에서 만납니다.") if index % 5 else None,
            "entries": entries,
            "highlights": "올해 모임 40회, 참가자 누적 600명" if index % 6 == 0 else None,
        })
    return details, documents


def facets():
    return {
        "facets": [{"id": district, "name": district} for district, *_ in PLACES[:8]],
        "topics": [{"id": key, "name": name} for key, name in TOPICS],
        "extraFacets": [{"id": "weekend", "name": "주말 모임"}, {"id": "free", "name": "무료"}],
        "categories": ["문화", "운동", "학습", "봉사", "가족"],
        "savedTopics": ["walk", "science"],
        "facetNote": None,
        "updatedAt": iso(20, 9),
        "statusFlag": False,
    }


def status():
    return {"displayName": "브렌빅 개발 서버", "updatedAt": iso(21, 9, 30), "statusFlag": True,
            "counts": {"feed": 126, "entities": len(ENTITY_ROWS), "groups": len(GROUP_ROWS)},
            "textItems": ["샘플 데이터", "로컬 전용"], "extraFlag": False, "version": "dev"}


def manifest():
    return {"required": False, "reservedFlag": False, "minimumVersion": "0.1.0",
            "latestVersion": "0.1.0", "message": "최신 버전을 사용하고 있습니다.",
            "downloadUrl": "https://example.com/brenvik/download", "storeUrl": None,
            "reservedNumber": None, "reservedText1": "", "reservedText2": "", "reservedText3": ""}


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def main():
    feed = feed_items()
    write(HERE / "feed.json", feed)
    write(HERE / "status.json", status())
    write(HERE / "manifest.json", manifest())
    write(HERE / "facets.json", facets())
    for detail in entities(feed):
        write(HERE / "entities" / f"{detail['entity']['id']}.json", detail)
    details, documents = groups()
    for detail in details:
        write(HERE / "groups" / f"{detail['group']['id']}.json", detail)
    for key, doc in documents.items():
        write(HERE / "documents" / f"{key}.json", doc)


if __name__ == "__main__":
    main()
