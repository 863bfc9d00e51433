#!/usr/bin/python3
"""Builds the symbol sheet "Symbol/Symbol Atlas" from the tables.

  assets/Symbol/Symbol Atlas.png + .json

Sprites: one 128x128 picture per symbol id ("1001"), the rarity badges named by the rarity
rows' `icon`, and for every arrow symbol (class "s1101") the direction pictures "<id>_2" ..
"<id>_8" (the id alone is the up-right arrow). The picture of a symbol is an emoji chosen by
id (ID_EMOJI, only while the row still has the expected name), then by keywords of the Chinese
name, then by a hash of the id; it sits on a frame coloured by rarity and shaped by type.

  tools/art/make_atlas.py           build
  tools/art/make_atlas.py --check   verify the written sheet against the tables
  tools/art/make_atlas.py --list    print the emoji picked for every symbol
"""

import argparse
import math
import os
import re
import sys
import zlib

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402
from PIL import Image, ImageChops, ImageDraw, ImageFilter  # noqa: E402

OUT = os.path.join(A.ASSETS, "Symbol", "Symbol Atlas")
CELL = 128
BADGE = 64
ARROW_CLASS = "s1101"

# Board y grows upward: direction offsets of the arrow pictures, by sprite suffix.
ARROW_DIRS = [
    ("", (1, 1)),
    ("_2", (1, 0)),
    ("_3", (1, -1)),
    ("_4", (0, -1)),
    ("_5", (-1, -1)),
    ("_6", (-1, 0)),
    ("_7", (-1, 1)),
    ("_8", (0, 1)),
]

RARITY = {
    # frame border, fill top, fill bottom
    1: ("#8c939e", "#fbfbfc", "#dfe3e9"),
    2: ("#3d8ee6", "#f2f8ff", "#cfe4fb"),
    3: ("#9a55dd", "#f8f1ff", "#e2cdf7"),
    4: ("#eaa712", "#fffbea", "#fde7a6"),
}

# Picked by id while the row carries the expected name (so a renamed row falls through to
# the keyword choice instead of keeping a stale picture).
ID_EMOJI = {
    1002: ("樱桃", "🍒"),
    1003: ("狐狸", "🦊"),
    1005: ("金蛋", "🥚:gold"),
    1012: ("九尾狐", "🦊:gold+✨"),
    1028: ("鸡窝", "🪺"),
    1042: ("蒲公英", "🌼"),
    1055: ("御守", "🪬"),
    1057: ("签筒", "🫙+🥢"),
    1058: ("福袋", "🧧"),
    1061: ("招魂铃", "🔔+👻"),
    1062: ("狐火", "🔥:spirit"),
    1063: ("神签", "📜+✨"),
    1066: ("招财猫", "🐱+🪙"),
    1069: ("貔貅", "🦁:gold+🪙"),
    1070: ("狐仙", "🦊+✨"),
    1077: ("柿子", "🍊"),
    1079: ("饕餮", "👹"),
    1085: ("扑满", "🐷"),
    1088: ("稻草人", "👒+🌾"),
    1089: ("灶台", "🍲"),
    1093: ("野猪", "🐗"),
    1109: ("厨娘", "👩‍🍳"),
    1110: ("麻将桌", "🀄+🎲"),
    1118: ("南瓜", "🎃"),
    1120: ("奶牛", "🐮"),
    1040: ("小鸡", "🐥"),
    1122: ("金丝雀", "🐤+🎵"),
    1162: ("彗星", "💫"),
    1124: ("柴火", "🪵"),
    1126: ("鬼火", "🔥:ghost"),
    1128: ("小狐崽", "🦊+🐾"),
    1129: ("黑猫", "🐈‍⬛"),
    1130: ("稻荷寿司", "🍣"),
    1131: ("白狐", "🦊:snow"),
    1132: ("纸鹤", "🕊️"),
    1139: ("账房先生", "🧑‍💼"),
    1140: ("茶壶", "🫖"),
    1141: ("茶杯", "🍵"),
    1142: ("金算盘", "🧮:gold"),
    1143: ("元宝", "draw:yuanbao+✨"),
    1144: ("钱串", "📿:copper"),
    1145: ("货郎", "🎒"),
    1146: ("盲盒", "📦+❓"),
    1147: ("狸猫", "🦝"),
    1150: ("北斗", "✨"),
    1151: ("银河", "🌌"),
    1152: ("萤火虫", "🪲+✨"),
    1154: ("夜枭", "🦉"),
    1155: ("星兽", "🦄"),
    1156: ("许愿瓶", "🫙+⭐"),
    1158: ("雷鼓", "🥁+⚡"),
    1159: ("算命先生", "🔮"),
    1160: ("说书人", "🪭"),
    1161: ("星盘师", "🧙"),
    1163: ("占星师", "🔭"),
    2001: ("食槽", "🥣"),
    2002: ("荒地契", "🏜️"),
    2003: ("户籍簿", "📒"),
    2004: ("天平", "⚖️"),
    2006: ("同心结", "🎀"),
    2008: ("骰盅", "🎲+🎲"),
    2010: ("算盘", "🧮"),
    2011: ("满仓印", "🈵"),
    2012: ("肥料", "🌱+🧪"),
    2013: ("家猫", "🐱"),
    2016: ("狐狸窝", "🛖"),
    2017: ("储蓄罐", "🫙+🪙"),
    2018: ("黄历", "🗓️"),
    2019: ("金元宝", "draw:yuanbao"),
    2024: ("许愿签", "🎋"),
    2026: ("时光胶囊", "🕰️"),
    2028: ("金漆", "🖌️"),
    2029: ("香炉", "🏺"),
    2031: ("狐狸洞", "🕳️"),
    2032: ("蜂巢", "🍯"),
    2036: ("香料", "🌶️"),
    2037: ("祈雨符", "☔"),
    2041: ("沃土", "🪴"),
    2042: ("烤炉", "🍗+🔥"),
    2044: ("借据", "🧾"),
    2046: ("星图", "🗺️+⭐"),
    2047: ("长明灯油", "🪔"),
    2049: ("狐笛", "🪈"),
    2050: ("商会契约", "🤝"),
    2051: ("招财幡", "🎏"),
    2052: ("篱笆", "🚧"),
    2053: ("钱庄票据", "💵"),
    2056: ("功德箱", "🗳️"),
    2057: ("独一印", "🥇"),
    2060: ("星盘", "🧭"),
    2061: ("分身镜", "🪞+✨"),
    2062: ("钱袋", "💰"),
    2063: ("玉佩", "🥏:jade"),
    2064: ("夜明珠", "🦪+✨"),
    2066: ("饭碗", "🍚"),
    2067: ("红绳", "🧶"),
    2068: ("秤砣", "🪨"),
    3001: ("绒尾精华", "🦊"),
    3002: ("霜月精华", "❄️"),
    3003: ("墨尾精华", "🦝"),
    3004: ("青岚精华", "🔭+✨"),
    3005: ("金之精华", "🪙"),
    3006: ("星之精华", "🌟"),
}

# Keywords of names, most specific first within a theme. A keyword maps to candidate emoji;
# the first candidate no earlier symbol took is used, so near-namesakes look different.
KEYWORDS_STRONG = """
貔貅 🦁:gold
饕餮 👹
野猪 🐗
狸猫 🦝
狸 🦝
黑猫 🐈‍⬛
金丝雀 🐤
鹤 🕊️
枭 🦉
萤火虫 🪲
萤 🪲
兽 🦄
柿 🍊
南瓜 🎃
灶 🍲
柴 🪵
算盘 🧮
账房 🧑‍💼
厨 👩‍🍳
说书 🪭
算命 🔮
占星 🔭
御守 🪬
签 🎋
盲盒 📦
货郎 🎒
北斗 ✨
银河 🌌
契 📜 🤝
簿 📒
天平 ⚖️
秤 ⚖️ 🪨
结 🎀
胶囊 🕰️
肥料 🪴
沃土 🪴
漆 🖌️
香炉 🏺
灯油 🪔
幡 🎏
篱笆 🚧
票 💵
据 🧾
玉 🥏:jade
珠 🦪
绳 🧶
历 🗓️
扑满 🐷
罐 🫙
槽 🥣
满仓 🈵
印 🈵 🥇
香料 🌶️
烤 🍗
炉 🏺
九尾狐 🦊
狐狸 🦊
狐 🦊
招财猫 😸 🐱
猫头鹰 🦉
熊猫 🐼
小猫 🐱 🐈
猫 🐱 🐈 😺 🐈‍⬛
小狗 🐶 🐕
狗 🐶 🐕 🐩
犬 🐕 🐶
松鼠 🐿️
老鼠 🐭 🐁
鼠 🐭 🐁
兔 🐰 🐇
熊 🐻 🧸
猪 🐷 🐖
奶牛 🐄 🐮
牛 🐮 🐄 🐂
山羊 🐐
绵羊 🐑
羊 🐑 🐐
马 🐴 🐎
小鸡 🐤 🐥
公鸡 🐓
母鸡 🐔
火鸡 🦃
鸡 🐔 🐓
鸭 🦆
鹅 🪿
乌鸦 🐦‍⬛
鸦 🐦‍⬛
鹰 🦅
鸽 🕊️
孔雀 🦚
鹦鹉 🦜
企鹅 🐧
凤凰 🐦‍🔥
火鸟 🐦‍🔥
麻雀 🐦
鸟 🐦 🐤
蛇 🐍
龙 🐉 🐲
乌龟 🐢
龟 🐢
金鱼 🐠
河豚 🐡
鲨 🦈
鲸 🐳 🐋
海豚 🐬
章鱼 🐙
鱿鱼 🦑
水母 🪼
虾 🦐
蟹 🦀
龙虾 🦞
贝 🐚
蚌 🦪
珍珠 🦪
鱼 🐟 🐠 🐡
蜗牛 🐌
蝴蝶 🦋
蜜蜂 🐝
蜂 🐝
蚂蚁 🐜
蚁 🐜
瓢虫 🐞
蜘蛛 🕷️
蛛网 🕸️
蟋蟀 🦗
蝉 🦗
蚯蚓 🪱
毛毛虫 🐛
虫 🐛 🪲
甲虫 🪲
青蛙 🐸
蛙 🐸
猴 🐵 🐒
老虎 🐯 🐅
虎 🐯 🐅
狮 🦁
狼 🐺
鹿 🦌
刺猬 🦔
獾 🦡
浣熊 🦝
蝙蝠 🦇
考拉 🐨
袋鼠 🦘
大象 🐘
象 🐘
长颈鹿 🦒
斑马 🦓
骆驼 🐫
独角兽 🦄
恐龙 🦖 🦕
水獭 🦦
海狸 🦫
河狸 🦫
鸡窝 🪺
鸟窝 🪺
窝 🪺
巢 🪺
鸡蛋 🥚
金蛋 🥚
蛋 🥚 🐣
羽毛 🪶
羽 🪶
骨头 🦴
骨 🦴
爪 🐾
脚印 🐾
樱桃 🍒
苹果 🍎 🍏
青苹果 🍏
梨 🍐
橘 🍊
橙 🍊
柠檬 🍋
香蕉 🍌
西瓜 🍉
葡萄 🍇
草莓 🍓
蓝莓 🫐
桃 🍑
芒果 🥭
菠萝 🍍
椰 🥥
猕猴桃 🥝
番茄 🍅
西红柿 🍅
茄子 🍆
胡萝卜 🥕
萝卜 🥕
玉米 🌽
辣椒 🌶️
黄瓜 🥒
白菜 🥬
青菜 🥬
西兰花 🥦
大蒜 🧄
蒜 🧄
洋葱 🧅
土豆 🥔
红薯 🍠
蘑菇 🍄
菇 🍄
花生 🥜
坚果 🥜
栗 🌰
橡果 🌰
橡子 🌰
豆 🫘
面包 🍞 🥐
奶酪 🧀
芝士 🧀
鸡腿 🍗
肉 🍖
培根 🥓
汉堡 🍔
薯条 🍟
披萨 🍕
热狗 🌭
三明治 🥪
饺子 🥟
包子 🥟
饭团 🍙
米饭 🍚
饭 🍚
寿司 🍣
面条 🍜
面 🍜
月饼 🥮
团子 🍡
汤圆 🍡
蛋糕 🍰 🎂
饼干 🍪
曲奇 🍪
棒棒糖 🍭
糖果 🍬
糖 🍬
巧克力 🍫
蜂蜜 🍯
蜜 🍯
冰淇淋 🍦
甜甜圈 🍩
布丁 🍮
牛奶 🥛
奶 🥛
茶 🍵
咖啡 ☕
啤酒 🍺
酒 🍶 🍷
果汁 🧃
盐 🧂
种子 🌱
幼苗 🌱
芽 🌱
松树 🌲
树 🌳 🌲
竹 🎋
樱花 🌸
玫瑰 🌹
向日葵 🌻
郁金香 🌷
莲 🪷
荷 🪷
菊 🌼
蒲公英 🌼
四叶草 🍀
幸运草 🍀
三叶草 ☘️
花盆 🪴
花 🌸 🌺 🌼 💐
仙人掌 🌵
稻 🌾
麦 🌾
草 🌿
枫 🍁
落叶 🍂
叶 🍃 🍁
太阳 ☀️ 🌞
月亮 🌙
月 🌙 🌕
流星 🌠
星星 ⭐ 🌟
星 ⭐ 🌟
彗星 ☄️
云 ☁️
雨 🌧️ ☔
雪人 ☃️
雪花 ❄️
雪 ❄️ ☃️
霜 ❄️
闪电 ⚡
雷 ⚡ 🌩️
彩虹 🌈
龙卷 🌪️
风 🌬️ 🍃
火苗 🔥
火焰 🔥
火山 🌋
篝火 🔥
火 🔥
水滴 💧
露 💧
水 💧 🌊
冰 🧊
山 ⛰️ 🏔️
岩 🪨
石头 🪨
石 🪨
海浪 🌊
浪 🌊
海 🌊
地球 🌍
铜币 🪙:copper
铜钱 🪙:copper
银币 🪙:silver
金币 🪙
硬币 🪙 🪙:silver
币 🪙
钱袋 💰 👝
存钱罐 🐷
元宝 draw:yuanbao 💰
钱包 👛
钱 💰 💵
钞 💵
红包 🧧
宝箱 🎁
箱 📦
钻石 💎
宝石 💎 💍
水晶球 🔮
水晶 🔮 💎
皇冠 👑
王冠 👑
戒指 💍
奖杯 🏆
奖牌 🏅
护身符 🧿
幸运符 🧿
符 🧿 🪬
魔术帽 🎩
帽 🎩 👒
魔杖 🪄
药水 🧪
药 💊 🧪
瓶 🍾 🫙
书 📖 📚
卷轴 📜
地图 🗺️
钥匙 🔑
锁 🔒
铃铛 🔔
铃 🔔
风铃 🎐
时钟 ⏰
钟 🕰️ 🔔
沙漏 ⏳
灯笼 🏮
灯 💡 🏮
蜡烛 🕯️
镜 🪞
伞 ☂️
扇 🪭
鼓 🥁
吉他 🎸
琴 🎻
笛 🪈
号 🎺
骰子 🎲
骰 🎲
扑克 🃏
牌 🃏
麻将 🀄
风筝 🪁
气球 🎈
礼物 🎁
礼盒 🎁
彩带 🎊
烟花 🎆 🎇
爆竹 🧨
鞭炮 🧨
拼图 🧩
玩偶 🧸
剑 🗡️ ⚔️
盾 🛡️
弓 🏹
箭 🏹
斧 🪓
锤 🔨
镐 ⛏️
剪刀 ✂️
针 🪡
毛线 🧶
线 🧵
篮 🧺
桶 🪣
锅 🍳
勺 🥄
碗 🥣
杯 🥤
磁铁 🧲
炸弹 💣
火箭 🚀
船 ⛵
车 🚗
房子 🏠
屋 🏠
神社 ⛩️
鸟居 ⛩️
塔 🗼
城堡 🏯
帐篷 ⛺
信 💌
爱心 💖
心 ❤️ 💖
眼 👁️
幽灵 👻
鬼 👻
骷髅 💀
外星 👽
机器人 🤖
天使 👼
恶魔 😈
忍者 🥷
巫师 🧙
法师 🧙
精灵 🧚
仙女 🧚
农夫 🧑‍🌾
厨师 🧑‍🍳
国王 🤴
公主 👸
齿轮 ⚙️
电池 🔋
放大镜 🔍
望远镜 🔭
指南针 🧭
罗盘 🧭
靶 🎯
摩天轮 🎡
陷阱 🪤
扫帚 🧹
背包 🎒
面具 👺
鲤鱼旗 🎏
旗 🚩
泡泡 🫧
梦 💭
"""

# Modifiers: used only when no strong keyword matched.
KEYWORDS_WEAK = """
金 🪙 💰
银 🪙:silver 🥈
铜 🪙:copper 🥉
宝 💎
财 💰
福 🧧
王 👑
神 ✨
魔 🪄
幸运 🍀
光 ✨
夜 🌙
春 🌸
夏 🌞
秋 🍂
冬 ❄️
红 ❤️
精华 🧪 ⚗️ ✨
"""

FALLBACK = "🌟 🍀 🎈 🍬 🌸 🫧 🎀 🧁 🍭 🌼 🍩 🪅 🎐 🦋 🍡 🌈 🐾 🍄 🌙 🧸 🪁 🎏 🍓 🐚".split()

MAHJONG_SUITS = {"万": "#c8322c", "条": "#1f8a4c", "筒": "#2a5db0", "饼": "#2a5db0", "索": "#1f8a4c"}
MAHJONG_HONOURS = {
    "东风": ("東", "#222a36"),
    "南风": ("南", "#222a36"),
    "西风": ("西", "#222a36"),
    "北风": ("北", "#222a36"),
    "红中": ("中", "#c8322c"),
    "发财": ("發", "#1f8a4c"),
}
NUMERALS = "一二三四五六七八九"


def parse_keywords(text):
    out = []
    for line in text.strip().splitlines():
        parts = line.split()
        if len(parts) >= 2:
            out.append((parts[0], parts[1:]))
    return out


STRONG = parse_keywords(KEYWORDS_STRONG)
WEAK = parse_keywords(KEYWORDS_WEAK)


def best_keyword(name, table):
    """The longest keyword found in name; among equals the one nearest the end (the head
    noun of a Chinese name sits last: 金蛋 is an egg)."""
    best = None
    for kw, cands in table:
        pos = name.rfind(kw)
        if pos < 0:
            continue
        key = (len(kw), pos + len(kw))
        if best is None or key > best[0]:
            best = (key, kw, cands)
    return best


def mahjong_tile(name):
    """(glyph text, colour) when the name reads as a mahjong tile, else None."""
    m = re.fullmatch(r"([一二三四五六七八九])([万条筒饼索])", name)
    if m:
        return (m.group(1) + "\n" + m.group(2), MAHJONG_SUITS[m.group(2)])
    if name in MAHJONG_HONOURS:
        return MAHJONG_HONOURS[name]
    if name == "白板":
        return ("", "#2a5db0")
    return None


METALS = {"金": "gold", "银": "silver", "铜": "copper"}


def metal_tint(name, keyword, cand):
    """金蛋 is a golden egg: a metal word outside the matched keyword tints the picture."""
    if ":" in cand:
        return cand
    rest = name.replace(keyword, "", 1)
    for ch, t in METALS.items():
        if ch in rest and ch not in keyword:
            return f"{cand}:{t}"
    return cand


def choose_pictures(rows):
    """{id: (kind, value, reason)} with kind "emoji", "tile", "empty", "lock" or "arrow"."""
    used = set()
    picks = {}
    for row in sorted(rows, key=lambda r: r["id"]):
        sid, name = row["id"], str(row.get("name", ""))
        if sid == 1:
            picks[sid] = ("empty", None, "empty mark")
            continue
        if sid == 2:
            picks[sid] = ("lock", "🔒", "lock mark")
            continue
        if row.get("clss") == ARROW_CLASS:
            picks[sid] = ("arrow", None, "arrow class")
            continue
        tile = mahjong_tile(name)
        if tile:
            picks[sid] = ("tile", tile, "mahjong name")
            continue
        pick = None
        if sid in ID_EMOJI and ID_EMOJI[sid][0] == name:
            e = ID_EMOJI[sid][1]
            if A.emoji_available(e):
                pick = (e, "by id")
        if pick is None:
            stem = name
            if row.get("type") == 3:  # "X之精华": the X is what it looks like
                stem = re.sub(r"之?精华$", "", name) or name
            for table, reason in ((STRONG, "keyword"), (WEAK, "modifier")):
                found = best_keyword(stem, table) or (
                    best_keyword(name, table) if stem != name else None
                )
                if found:
                    cands = [metal_tint(stem, found[1], c) for c in found[2]]
                    cands = [c for c in cands if A.emoji_available(c)]
                    if cands:
                        fresh = [c for c in cands if c not in used]
                        pick = ((fresh or cands)[0], f"{reason} {found[1]}")
                        break
        if pick is None:
            h = zlib.crc32(str(sid).encode())
            cands = [c for c in FALLBACK if A.emoji_available(c)]
            fresh = [c for c in cands if c not in used] or cands
            pick = (fresh[h % len(fresh)], "id hash")
        used.add(pick[0])
        picks[sid] = ("emoji", pick[0], pick[1])
    return picks


# ---------------------------------------------------------------------------------------------
# Drawing


def frame(rarity, stype):
    """The 128x128 card behind a symbol: rarity colours, shape by type (mark: rounded square,
    item: rounded square with an inner ring, essence: round)."""
    border, top, bottom = RARITY.get(rarity, RARITY[1])
    size = (CELL, CELL)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    if stype == 3:
        outer = A.ellipse_mask(size, inset=3)
        inner = A.ellipse_mask(size, inset=9)
    else:
        outer = A.rrect_mask(size, 26, inset=3)
        inner = A.rrect_mask(size, 26, inset=9)
    # soft drop shadow under the card
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=2.5, offset=(0, 2), alpha=0.35))
    out.alpha_composite(A.fill_mask(outer, A.vgradient(size, A.shade(border, 1.18), A.shade(border, 0.78))))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, top, bottom)))
    if stype == 2:
        ring_o = A.rrect_mask(size, 26, inset=14)
        ring_i = A.rrect_mask(size, 26, inset=16)
        out.alpha_composite(A.fill_mask(A.ring_mask(ring_o, ring_i), A.rgba(border, 110)))
    if stype == 3:
        halo = A.radial(size, A.rgba(A.shade(border, 1.55), 210), A.rgba(bottom, 0), radius=58)
        out.alpha_composite(A.fill_mask(inner, halo))
    out.alpha_composite(A.gloss(inner, strength=0.55, portion=0.42))
    if rarity >= 4:
        for (cx, cy, r) in ((22, 22, 7), (106, 24, 5), (104, 104, 6), (24, 102, 4)):
            out.alpha_composite(sparkle(size, cx, cy, r, "#ffffff"))
    elif rarity == 3:
        for (cx, cy, r) in ((22, 22, 5), (106, 104, 4)):
            out.alpha_composite(sparkle(size, cx, cy, r, "#ffffff"))
    return out


def sparkle(size, cx, cy, r, color):
    """A four-pointed twinkle centred at (cx, cy)."""
    pts = []
    for i in range(8):
        ang = math.pi / 4 * i
        rr = r if i % 2 == 0 else r * 0.28
        pts.append((cx + rr * math.cos(ang), cy + rr * math.sin(ang)))
    m = A.polygon_mask(size, pts)
    glow = A.fill_mask(m.filter(ImageFilter.GaussianBlur(1.5)), A.rgba("#fff6c8", 200))
    glow.alpha_composite(A.fill_mask(m, color))
    return glow


def drawn(name, box):
    """Pictures no emoji offers, drawn here: "draw:<name>"."""
    if name == "yuanbao":
        return yuanbao(box)
    raise ValueError(f"no drawing {name!r}")


def part_image(glyph, box):
    if glyph.startswith("draw:"):
        return drawn(glyph[5:], box)
    return A.emoji(glyph, (box, box))


def yuanbao(box):
    """A gold sycee: a boat-shaped ingot with a round dome, in the emoji style."""
    n = 512
    k = n / 128
    def pts_body():
        top = [(x, 62 - 14 * ((x - 64) / 50) ** 4) for x in range(14, 115, 2)]
        bot = [(x, 62 + 34 * max(0.0, 1 - ((x - 64) / 50) ** 2) ** 0.5) for x in range(114, 13, -2)]
        return [(x * k, y * k) for x, y in top + bot]
    size = (n, n)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    gold = A.vgradient(size, "#fff4b0", "#d98e14")
    dome = Image.new("L", size, 0)
    ImageDraw.Draw(dome).ellipse((38 * k, 26 * k, 90 * k, 78 * k), fill=255)
    body = Image.new("L", size, 0)
    ImageDraw.Draw(body).polygon(pts_body(), fill=255)
    edge = "#9a5a0c"
    for m in (dome, body):
        grown = m.filter(ImageFilter.MaxFilter(int(3 * k) * 2 + 1))
        out.alpha_composite(A.fill_mask(grown, edge))
        out.alpha_composite(A.fill_mask(m, gold))
    # highlights: a shine on the dome and along the near rim
    shine = Image.new("L", size, 0)
    d = ImageDraw.Draw(shine)
    d.ellipse((48 * k, 34 * k, 62 * k, 50 * k), fill=200)
    d.line([(24 * k, 66 * k), (44 * k, 80 * k), (64 * k, 84 * k)], fill=150, width=int(4 * k), joint="curve")
    shine = shine.filter(ImageFilter.GaussianBlur(2 * k))
    out.alpha_composite(A.fill_mask(ImageChops.multiply(shine, ImageChops.lighter(dome, body)), "#ffffff"))
    bb = out.getbbox()
    return A.fit(out.crop(bb), (box, box))


def picture(glyph, box=86):
    """"emoji[+accent]" with a white rim and a soft shadow, on a CELL canvas; an accent sits
    small at the bottom right."""
    parts = glyph.split("+")
    main_box = box if len(parts) == 1 else int(box * 0.9)
    img = part_image(parts[0], main_box)
    img = A.outline(img, width=2, color=(255, 255, 255, 235))
    canvas = A.centered((CELL, CELL), img, dy=1 if len(parts) == 1 else -3, dx=0 if len(parts) == 1 else -6)
    if len(parts) > 1:
        acc = A.outline(part_image(parts[1], 46), width=2, color=(255, 255, 255, 245))
        canvas.alpha_composite(acc, (CELL - acc.width - 14, CELL - acc.height - 14))
    return A.with_shadow(canvas, blur=2.5, offset=(0, 3), alpha=0.35)


def symbol_sprite(row, pick):
    kind, value, _ = pick
    rarity, stype = int(row.get("rarity", 1) or 1), int(row.get("type", 1) or 1)
    if kind == "empty":
        return empty_cell()
    if kind == "lock":
        return lock_cell(value)
    out = frame(rarity, stype)
    if kind == "tile":
        out.alpha_composite(tile_picture(*value))
    else:
        out.alpha_composite(picture(value))
    return out


def empty_cell():
    # Warm grey, not white: the same faint cell on the dark board, and still seen where a
    # description shows it inline on the light paper of a popup.
    size = (CELL, CELL)
    outer = A.rrect_mask(size, 26, inset=4)
    inner = A.rrect_mask(size, 26, inset=7)
    fill = A.fill_mask(inner, A.rgba("#8c7d6e", 60))
    ring = A.fill_mask(A.ring_mask(outer, inner), A.rgba("#807264", 230))
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out.alpha_composite(fill)
    out.alpha_composite(ring)
    return out


def lock_cell(e):
    size = (CELL, CELL)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.rrect_mask(size, 26, inset=3)
    inner = A.rrect_mask(size, 26, inset=9)
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=2.5, offset=(0, 2), alpha=0.35))
    out.alpha_composite(A.fill_mask(outer, A.vgradient(size, "#7d838d", "#4f545c")))
    stone = A.vgradient(size, "#b9bec6", "#8e949d")
    out.alpha_composite(A.fill_mask(inner, stone))
    # a few cracks so it reads as stone
    cracks = Image.new("L", (CELL * A.SS, CELL * A.SS), 0)
    d = ImageDraw.Draw(cracks)
    for line in (
        [(18, 40), (30, 46), (34, 60)],
        [(100, 22), (92, 34), (98, 44)],
        [(96, 108), (84, 98), (88, 88)],
    ):
        d.line([(x * A.SS, y * A.SS) for x, y in line], fill=150, width=2 * A.SS, joint="curve")
    cracks = cracks.resize((CELL, CELL), Image.LANCZOS)
    out.alpha_composite(A.fill_mask(ImageChops.multiply(cracks, inner), "#5d636c"))
    out.alpha_composite(A.gloss(inner, strength=0.35, portion=0.4))
    out.alpha_composite(picture(e, box=76))
    return out


def tile_picture(text, color):
    """A little ivory mahjong tile carrying the name's characters."""
    size = (CELL, CELL)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    tw, th = 72, 96
    back = Image.new("RGBA", size, (0, 0, 0, 0))
    x0, y0 = (CELL - tw) // 2, (CELL - th) // 2 - 2
    body = Image.new("L", size, 0)
    body.paste(A.rrect_mask((tw, th), 12), (x0, y0 + 6))
    back.alpha_composite(A.fill_mask(body, "#2f9a63"))
    face = Image.new("L", size, 0)
    face.paste(A.rrect_mask((tw, th), 12), (x0, y0))
    out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=2, offset=(0, 2), alpha=0.4))
    out.alpha_composite(back)
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, "#fffdf4", "#efe6cc")))
    if text:
        lines = text.split("\n")
        fs = 46 if len(lines) == 1 else 34
        imgs = [A.text_image(t, fs, color) for t in lines]
        total = sum(i.height for i in imgs) + 8 * (len(imgs) - 1)
        y = y0 + (th - total) // 2
        for i in imgs:
            out.alpha_composite(i, (x0 + (tw - i.width) // 2, y))
            y += i.height + 8
    else:  # white dragon: a blue frame
        ring = A.ring_mask(
            _placed(A.rrect_mask((44, 64), 6), x0 + 14, y0 + 16, size),
            _placed(A.rrect_mask((36, 56), 4), x0 + 18, y0 + 20, size),
        )
        out.alpha_composite(A.fill_mask(ring, color))
    return out


def _placed(mask, x, y, size):
    m = Image.new("L", size, 0)
    m.paste(mask, (x, y))
    return m


def arrow_picture(direction):
    """A chunky orange arrow pointing along the board offset `direction` (y up)."""
    big = 512
    k = big / CELL
    pts = [(24, 52), (70, 52), (70, 30), (106, 64), (70, 98), (70, 76), (24, 76)]
    m = A.polygon_mask((big, big), [(x * k, y * k) for x, y in pts])
    m = m.filter(ImageFilter.GaussianBlur(6)).point(lambda v: 255 if v > 110 else int(v * 255 / 110))
    fill = A.fill_mask(m, A.vgradient((big, big), "#ffb347", "#f0542d"))
    rim = A.outline(fill, width=int(5 * k), color=(255, 255, 255, 255))
    ang = math.degrees(math.atan2(direction[1], direction[0]))
    rim = rim.rotate(ang, resample=Image.BICUBIC, center=(big / 2, big / 2))
    small = rim.resize((CELL, CELL), Image.LANCZOS)
    return A.with_shadow(small, blur=2.5, offset=(0, 3), alpha=0.4)


def arrow_sprite(row, direction):
    rarity, stype = int(row.get("rarity", 1) or 1), int(row.get("type", 1) or 1)
    out = frame(rarity, stype)
    out.alpha_composite(arrow_picture(direction))
    return out


def badge(rarity, label):
    border, top, bottom = RARITY.get(rarity, RARITY[1])
    size = (BADGE, BADGE)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.ellipse_mask(size, inset=2)
    inner = A.ellipse_mask(size, inset=6)
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=1.5, offset=(0, 1), alpha=0.4))
    out.alpha_composite(A.fill_mask(outer, "#ffffff"))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, A.shade(border, 1.25), A.shade(border, 0.8))))
    out.alpha_composite(A.gloss(inner, strength=0.45, portion=0.5))
    if label:
        t = A.text_image(label, 28, "#ffffff", stroke=2, stroke_fill=A.shade(border, 0.55))
        out.alpha_composite(t, ((BADGE - t.width) // 2, (BADGE - t.height) // 2))
    return out


# ---------------------------------------------------------------------------------------------


def needed_sprites(symbols, rares):
    names = {}
    for row in symbols:
        names[str(row["id"])] = (CELL, CELL)
        if row.get("clss") == ARROW_CLASS:
            for suffix, _ in ARROW_DIRS[1:]:
                names[f'{row["id"]}{suffix}'] = (CELL, CELL)
    for r in rares:
        if r.get("icon"):
            names[r["icon"]] = (BADGE, BADGE)
    return names


def build():
    symbols, rares = A.read_table("symbol"), A.read_table("rare")
    picks = choose_pictures(symbols)
    sprites = {}
    for row in sorted(symbols, key=lambda r: r["id"]):
        sid = row["id"]
        if picks[sid][0] == "arrow":
            for suffix, d in ARROW_DIRS:
                sprites[f"{sid}{suffix}"] = arrow_sprite(row, d)
        else:
            sprites[str(sid)] = symbol_sprite(row, picks[sid])
    for r in rares:
        if r.get("icon"):
            sprites[r["icon"]] = badge(int(r["id"]), str(r.get("name", ""))[:1])
    sheet, frames = A.pack_best(sprites)
    A.write_sheet(OUT, sheet, frames)
    stale = [f"{sid} ({ID_EMOJI[sid][0]} -> {r['name']})" for r in symbols
             for sid in [r["id"]] if sid in ID_EMOJI and ID_EMOJI[sid][0] != r.get("name")]
    if stale:
        print("renamed since the id table was written (picked by keyword instead): " + ", ".join(stale))
    hashed = [sid for sid, p in picks.items() if p[2] == "id hash"]
    print(f"Symbol Atlas: {len(frames)} sprites, {sheet.width}x{sheet.height}")
    if hashed:
        print("picked by id hash (add a keyword for a better picture): " + ", ".join(
            f'{sid} {next(r["name"] for r in symbols if r["id"] == sid)}' for sid in hashed))


def check():
    symbols, rares = A.read_table("symbol"), A.read_table("rare")
    sizes = needed_sprites(symbols, rares)
    problems = A.check_sheet(OUT, list(sizes), sizes)
    for r in rares:
        if not r.get("icon"):
            problems.append(f'rarity {r.get("id")} has no icon name')
    for p in problems:
        print("make_atlas --check: " + p)
    if not problems:
        print(f"make_atlas --check: ok ({len(sizes)} sprites present)")
    return 1 if problems else 0


def list_picks():
    symbols = A.read_table("symbol")
    picks = choose_pictures(symbols)
    for row in sorted(symbols, key=lambda r: r["id"]):
        kind, value, reason = picks[row["id"]]
        shown = value if kind == "emoji" or kind == "lock" else kind
        if kind == "tile":
            shown = "tile " + value[0].replace("\n", "")
        print(f'{row["id"]:>5}  {row.get("name", "")}\t{shown}\t({reason})')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="verify the written sheet")
    ap.add_argument("--list", action="store_true", help="print the picture choice per symbol")
    ap.add_argument("--tables", help="table folder (default assets/Tables)")
    ap.add_argument("--out", help="sheet path without extension (default the asset)")
    args = ap.parse_args()
    global OUT
    if args.tables:
        A.TABLES = args.tables
    if args.out:
        OUT = args.out
    if args.check:
        return check()
    if args.list:
        list_picks()
        return 0
    build()
    return check()


if __name__ == "__main__":
    sys.exit(main())
