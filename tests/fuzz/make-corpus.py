#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into corpus/<target>/ beside this script.

The seeds are small, sound files of each format, made with everyday tools (zipfile, zlib) the way
the game's writers lay them out, plus a few that are damaged on purpose. Run it again after changing
a format; inputs kept from fuzzing (crashes found, then fixed) live in the same folders under names
that start with "crash-" and are left alone.
"""
import io
import os
import struct
import zipfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode('utf-8')
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def raw_deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def zip_bytes(entries):
    """A ZIP of (name, bytes, method) as Python's zipfile writes it."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w') as z:
        for name, data, method in entries:
            z.writestr(name, data, method)
    return out.getvalue()


def patch_central_size(data, size):
    """The first entry's uncompressed size in the central directory, told falsely."""
    central = data.index(b'PK\x01\x02')
    patched = bytearray(data)
    patched[central + 24:central + 28] = struct.pack('<I', size)
    return bytes(patched)


class Bits:
    """The session messages' bit writer: fields packed from the lowest bit of each byte up."""

    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, value, bits):
        self.value |= (value & ((1 << bits) - 1)) << self.count
        self.count += bits
        return self

    def text(self, s):
        data = s.encode('latin-1')
        self.put(len(data), 8)
        for b in data:
            self.put(b, 8)
        return self

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, 'little')


def scene_results():
    """FuzzSceneResults: packet bodies of MT_SCENEOBJECTIVE (22) and MT_SCENESCORING (21) as a
    host sends the mission results, and pieces that the receivers must drop."""
    def objective(list_number):
        return Bits().put(22, 8).put(list_number, 4)

    def scoring(slot, kind):
        return Bits().put(21, 8).put(slot, 6).put(kind, 8)

    # Texts of lists 0 and 4, the flag and byte lists of list 6, a rebuild request (list 7, 1).
    b = objective(0).text('Sink the carrier').put(22, 8).put(4, 4).text('USN05')
    b.put(22, 8).put(6, 4)
    counts = [2, 1, 0, 1, 0, 3]
    for c in counts:
        b.put(c, 8)
    for v in [1, 0, 1, 7, 200, 3, 9]:
        b.put(v, 8)
    b.put(22, 8).put(7, 4).put(1, 3)
    put('FuzzSceneResults', 'objective-lists', b.bytes())
    # List 7 with value 0 empties lists 0-2 and the value lists.
    put('FuzzSceneResults', 'objective-clear', objective(1).text('a').put(22, 8).put(7, 4).put(0, 3).bytes())
    # Counts over the 256-byte buffer, and a negative count: refused by the reader.
    b = objective(6)
    for c in [127, 127, 127, 0, 0, 0]:
        b.put(c, 8)
    put('FuzzSceneResults', 'objective-counts-too-large', b.bytes())
    b = objective(6)
    for c in [-1, 2, 0, 0, 0, 0]:
        b.put(c, 8)
    put('FuzzSceneResults', 'objective-count-negative', b.put(5, 8).put(6, 8).bytes())
    # Score pieces: units remaining [0][4] = 3 for slot 2, a kill leaf, an award counter, the
    # texts of kinds 21-23, and slot -1, category 40 and relation 5 that must be dropped.
    b = scoring(2, 16).put(4, 6).put(0, 3).put(3, 32)
    b.put(21, 8).put(2, 6).put(11, 8).put(1, 6).put(1, 3).put(10, 6).put(2, 32)
    b.put(21, 8).put(2, 6).put(19, 8).text('Counter_RUA_DU').put(4, 32)
    for kind, text in [(21, 'Hold the island'), (22, 'Victory'), (23, 'Second')]:
        b.put(21, 8).put(2, 6).put(kind, 8).text(text)
    put('FuzzSceneResults', 'scoring-pieces', b.bytes())
    b = scoring(-1, 16).put(4, 6).put(0, 3).put(3, 32)
    b.put(21, 8).put(2, 6).put(16, 8).put(40, 6).put(0, 3).put(3, 32)
    b.put(21, 8).put(2, 6).put(12, 8).put(1, 6).put(5, 3).put(3, 6).put(9, 32)
    b.put(21, 8).put(2, 6).put(30, 8)
    put('FuzzSceneResults', 'scoring-out-of-range', b.bytes())


def packages():
    small = zip_bytes([('scripts/a.lua', b"print('a')", zipfile.ZIP_STORED),
                       ('Scripts/Sub/B.lua', b'print("b")' * 50, zipfile.ZIP_DEFLATED),
                       ('data/empty.bin', b'', zipfile.ZIP_DEFLATED), ('folder/', b'', zipfile.ZIP_STORED),
                       ('../evil.lua', b'evil', zipfile.ZIP_STORED)])
    zeros = zip_bytes([('zeros.bin', bytes(2 << 20), zipfile.ZIP_DEFLATED)])
    # Declares more than its stream holds, within what deflate could reach.
    content = bytes(i * i % 253 for i in range(2000)) + bytes(1100000)
    lying = zip_bytes([('short.bin', content, zipfile.ZIP_DEFLATED)])
    packed = len(raw_deflate(content))
    lying = patch_central_size(lying, min(len(content) * 3 // 2, packed * 1000))
    # A stored entry just over the size served through a window over the package.
    window = zip_bytes([('data/big.bin', bytes(i * 7 % 251 for i in range(262145)), zipfile.ZIP_STORED),
                        ('after.txt', b'the directory follows', zipfile.ZIP_STORED)])
    for target in ('FuzzScrambledPackage', 'FuzzPackage'):
        put(target, 'small.zip', small)
        put(target, 'zeros.zip', zeros)
        put(target, 'lying.zip', lying)
        put(target, 'stub-comment.zip', b'S' * 100 + small[:-2] + struct.pack('<H', 9) + b'a comment')
    put('FuzzScrambledPackage', 'window.zip', window)


def stream_archive(files):
    table = b'TOC\0' + struct.pack('<H', len(files))
    data = b''
    for name, content, packed in files:
        stored = raw_deflate(content) if packed else content
        table += struct.pack('<HIIIB', 0, len(data), len(stored), len(content), 1 if packed else 0)
        table += bytes([len(name) + 1]) + name + b'\0'
        data += stored
    body = struct.pack('<II', len(table), len(data)) + table + data
    check = zlib.crc32(body, ~0x4D534152 & 0xFFFFFFFF)
    return b'MSAR' + struct.pack('<I', check) + body


def pak_archive(files):
    entries = b''
    data = b''
    for name, content, packed in files:
        stored = raw_deflate(content) if packed else content
        entries += struct.pack('<HIIBB', 0, len(stored), len(content), 1 if packed else 0, len(name) + 1)
        entries += name + b'\0' + struct.pack('<HI', 1, 4 + len(data))
        data += stored
    groups = bytes([5]) + b'real\0' + struct.pack('<H', 1) + bytes([6]) + b'alias\0'
    table = b'TOC\0' + entries + b'STOC' + groups
    header = b'MPAK' + struct.pack('<IIHH', len(table), 0, len(files), 1)
    return header + table + b'RAWD' + data


def archives():
    files = [(b'scripts/a.lua', b"print('a')", False), (b'data/b.txt', b'bbbb' * 300, True), (b'empty', b'', True)]
    put('FuzzStreamArchive', 'three.msar', stream_archive(files))
    put('FuzzStreamArchive', 'none.msar', stream_archive([]))
    put('PakArchiveFuzz', 'three.mpak', pak_archive(files))


def texts():
    profile = ('Profile = { name = "Ace", score = 120, medals = { true, false, 3 },\n'
               '  nested = { a = { b = 1.5, ["key with blank"] = "x\\ny" } } }\n')
    put('FuzzSavedText', 'profile.lua', profile)
    put('FuzzSavedText', 'options.lua', 'Options = { imperial = false, masterVolume = 0.8, ClanText = "[ab]",'
        ' DownloadedContent = { "one", "two" } }\n')
    put('FuzzSavedText', 'refused.lua', 'os.execute("true") while true do end')
    # A control preset: a header ending in byte 1, then the text without blanks, each byte scrambled
    # as the preset writer does it.
    preset = 'Preset={keys={fire=32,up=87},invert=true}'.encode()
    scrambled = bytes((((b ^ 0x6C) << 3 | (b ^ 0x6C) >> 5) & 0xFF) ^ 0x63 for b in preset)
    put('FuzzSavedText', 'preset.bin', b'preset 1.0\x01' + scrambled)

    # Control preset files as the preset writer lays them out: the 15-byte header, then the table
    # "Preset" in compact text, each byte scrambled; and files that a player could be sent.
    def scramble(text):
        return bytes((((b ^ 0x6C) << 3 | (b ^ 0x6C) >> 5) & 0xFF) ^ 0x63 for b in text.encode())
    header = b'CONTROL_PRESET\x01'
    full = ('Preset={["Ship"]={["inputSettings"]={["Up"]={[0]={["deviceType"]=0,["deviceIdx"]=0,["key"]=17,},'
            '[1]={["deviceType"]=2,["deviceIdx"]=0,["key"]=61,["reverse"]=true,["slider"]=true,},},'
            '["Fire"]={[0]={["deviceType"]=1,["deviceIdx"]=0,["key"]=0,},},},'
            '["sensitivitySettings"]={["Mouse"]=1.500000,["Invert"]=-1.000000,},},'
            '["Menu"]={["inputSettings"]={["Back"]={},},},}')
    put('FuzzControlPreset', 'full.preset', header + scramble(full))
    put('FuzzControlPreset', 'partial.preset',
        header + scramble('Preset={["Ship"]={["inputSettings"]={["Fire"]={[1]={["deviceType"]=0,["key"]=57,},},},},}'))
    put('FuzzControlPreset', 'oddtypes.preset',
        header + scramble('Preset={["Ship"]={["inputSettings"]={["Up"]={[0]="x",[1]={["deviceType"]="y",'
                          '["key"]=1e300,},},["Down"]=5,},["sensitivitySettings"]="z",},["Menu"]=false,}'))
    put('FuzzControlPreset', 'noheader.preset', scramble('Preset={}'))
    put('FuzzControlPreset', 'execute.preset', header + scramble('os.execute("true")Preset={}'))
    put('FuzzControlPreset', 'loop.preset', header + scramble('while(true)do;end;Preset={}'))
    put('FuzzControlPreset', 'nopreset.preset', header + scramble('Other={1,2,3}'))

    put('FuzzOptionsFile', 'options.txt', 'Language english\nFullscreen 1\nResolution 1024 768\nVsync 1\n'
        'ShaderModel 3\nAntialias 4\nClouds 1\nFoliage 0\nShadow 1\nReflection 1\nTextureDetail 2\n'
        'ObjectDetail 7\nSoundEnabled 1\nFirewall 0\nHardwareReported 1\nHiResShadow 1\nNoLOD 0\n')
    put('FuzzOptionsFile', 'odd.txt', 'Language\nFullscreen\nResolution -1 x\nUnknown 5\nTextureDetail -9\n')

    put('FuzzLanguageFile', 'english.lng', 'lanfile english lockit_id en voice_dir english\n')
    put('FuzzLanguageFile', 'spanish.lng', '// comment\nlanfile spanish extra words lockit_id es, fontpath fonts_es\n')
    put('FuzzLanguageFile', 'quoted.lng', 'lanfile german lockit_id de voice_dir german fontpath ""\n')
    put('FuzzLanguageFile', 'climbing.lng', 'voice_dir ../../etc\n')

    put('FuzzSettingsStore', 'settings.txt', '[SOFTWARE\\Quorvel\\Vardeck Orelan]\nlanguage=dword:1031\n'
        'InstallPath=sz:C:\\\\Games\\nsecond\\rline\nSeed=qword:18446744073709551615\n[Empty]\n')
    put('FuzzSettingsStore', 'broken.txt', '[unclosed\nname\n=sz:\nx=dword:99999999999\ny=qword:-1\n[a]\nz=bad:1\n')

    put('FuzzFlagProfiles', 'flags.txt', '// developer flags\nProfile Normal\n  Flag NoDamage 0, Flag Radar 0\nEnd\n'
        'profile Cheat /* all on */\n  flag NODAMAGE 1\n  Flag radar true\n  Flag Fog 2\nEND\n')
    put('FuzzFlagProfiles', 'quoted.txt', 'Profile "Two words" Flag "flag one" 1 End Profile')

    frame = 'localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;'
    put('FuzzSceneFile', 'small.scn', 'header { uniqueID 3; properties { Title = S "t"; Cloud { Area00 { Num = I 2; } } } }\n'
        'entity a (NavPoint) { ' + frame + ' uid 2; properties (Ship) { } entity b (Path) { ' + frame + ' properties { } } }\n'
        'entity h (DestroyerGen) { ' + frame + ' properties { Hidden = B true; Type = I 3; Command { Command = S "x"; } } }\n'
        'entity s_W_storm (SpawnPoint) { ' + frame + ' properties { JapanList { "Stock 1" { Type = I 1; Count = I 1; } } } }\n'
        'traffic { item t { path = b } } groups { group { GroupName = "g" Index = 0 } }\n')
    put('FuzzSceneFile', 'broken.scn', 'entity (Landscape { localframe 1 2; properties ( Missing { x = ; entity')
    put('FuzzSceneFile', 'modes.scn', 'entity m (NavPoint) { ' + frame + ' properties { MultiType { MultiDuel = B true; } '
        'GenerateInGame = B true; } }\nentity w (SimpleEffect) { localframe 2 0 0 0 nan inf 1e39 0 0 0 1 0 5 5 5 1; properties { } }\n')

    put('PropTextFuzz', 'vessels.props', 'properties Vessel {\n  Name = S "vessel";\n  Side = E Side : Ally;\n'
        '  Speed = F 12.5;\n  Crew = I 100;\n  Armed = B true;\n  Offset = V3 1, 2, 3;\n'
        '  Hull { Depth = F 4.0; Plates = IA 3 1 2 3; }\n  Blob = BIN 3 0A ff 7;\n  Curve = FA 2 0.5 1.5;\n'
        '  Points = V3A 2 (1 2 3) (4 5 6);\n}\nproperties Destroyer (Vessel) { Speed = 30; Hull { Depth = 3.5; } }\n')


def input_scripts():
    put('FuzzInputScript', 'keys.txt', '# F11 down at frame 2, up at 3\n2 keyboard 87 1\n3 keyboard 87 0\n'
        '1 mouse 10 120\n1 mouse 8 -250\n4 mouse 0 1\n')
    put('FuzzInputScript', 'pads.txt', '0 pad0 0 1\n0 pad1 60 -1\n5 pad3 12 0.5\n6 pad0 61 2\n')
    put('FuzzInputScript', 'odd.txt', '-1 keyboard 1 1\n3 pad9 0 1\n2 keyboard 9999 1\n1 mouse 10 nan\n'
        'x y z\n4 mouse 9 1e30\n2147483647 keyboard 1 1\n')


def save_container(pieces):
    """A save container: per piece of text a block of a u32 length and a zlib stream, the first six
    bytes of each block masked as the save data's writer masks them."""
    mask = bytes([0x5B, 0xC4, 0x2E, 0x97, 0xA1, 0x6D])
    out = b''
    for piece in pieces:
        block = bytearray(struct.pack('<I', len(zlib.compress(piece))) + zlib.compress(piece))
        for i in range(6):
            block[i] ^= mask[i]
        out += bytes(block)
    return out


def online_store():
    # The local online service's files: achievement lists (whole, cut, repeated, zero ids) and ids.
    put('FuzzOnlineStore', 'achievements', struct.pack('<III', 1, 11, 12))
    put('FuzzOnlineStore', 'cut-and-repeated', struct.pack('<III', 1, 0, 1) + b'\x07\x00')
    put('FuzzOnlineStore', 'id', '00090000000000aa\n')
    put('FuzzOnlineStore', 'id-bad-digit', '0009000000000xaa')
    put('FuzzOnlineStore', 'slashes', '../../Ann Lee/')
    put('FuzzOnlineStore', 'profile', '10040015 2\n0x10040024 0\n10040002\t1\r\n10040003 -1\n')
    put('FuzzOnlineStore', 'profile-bad', '100400150 1\n10040003 2147483648\n 1 1\n')


def search_results():
    # The service's buffer of search results: a published session, then cut, lying and odd ones.
    def head(tag, slots, properties):
        return (bytes([tag]) * 8 + bytes(4) + bytes([127, 0, 0, tag]) + bytes(28) + bytes([tag + 1]) * 16 +
                struct.pack('<4II', *slots, properties))

    def integer(pid, value):
        return struct.pack('<IBI', pid, 1, value)

    def text(s):
        units = s.encode('utf-16-le')
        return struct.pack('<IBI', 0x40008000, 4, len(units) // 2) + units

    session = head(7, (2, 1, 3, 0), 4) + text('Harbour Master of the North') + integer(0x10000030, 12) + \
        integer(0x100000C9, 1) + struct.pack('<IBQ', 0x200000D7, 2, 3)
    put('FuzzSearchResults', 'one', struct.pack('<I', 1) + session)
    put('FuzzSearchResults', 'count-1000', struct.pack('<I', 1000) + session * 3)
    put('FuzzSearchResults', 'cut', struct.pack('<I', 2) + session + session[:-3])
    put('FuzzSearchResults', 'text-past-end', struct.pack('<I', 1) + head(2, (1, 0, 0, 0), 1) +
        struct.pack('<IBI', 0x40008000, 4, 1000) + b'a\x00')
    put('FuzzSearchResults', 'wrong-kind', struct.pack('<I', 1) + head(2, (1, 0, 0, 0), 1) + struct.pack('<IBI', 1, 3, 5))


def matchmaking_packets():
    # The system-link port's datagrams: queries, a reply with its text and integer properties, the
    # QoS ping and pong, and damaged ones (cut, lying counts, text past the end, unknown kinds).
    nonce = bytes(range(1, 9))
    query = b'VQRY' + nonce + struct.pack('<II', 6, 2) + struct.pack('<Iq', 0x10000047, 1) + \
        struct.pack('<Iq', 0x100000CC, 0) + struct.pack('<I', 2) + struct.pack('<II', 0x800A, 1) + \
        struct.pack('<II', 0x800B, 0)
    put('FuzzMatchmakingPackets', 'query', query)
    put('FuzzMatchmakingPackets', 'query-count-1000', b'VQRY' + nonce + struct.pack('<II', 0, 1000) + bytes(24))
    put('FuzzMatchmakingPackets', 'query-cut', query[:-3])
    record = bytes([5]) * 8 + bytes(4) + bytes([127, 0, 0, 1, 0x03, 0xE8]) + bytes(26) + bytes([6]) * 16 + \
        struct.pack('<4II', 4, 2, 1, 0, 3) + struct.pack('<IBI', 0x10000030, 1, 4) + \
        struct.pack('<IBQ', 0x200000D8, 2, 77) + struct.pack('<IBI', 0x40008109, 4, 3) + 'Ann'.encode('utf-16-le')
    put('FuzzMatchmakingPackets', 'reply', b'VRPL' + nonce + record)
    put('FuzzMatchmakingPackets', 'reply-cut', b'VRPL' + nonce + record[:-1])
    put('FuzzMatchmakingPackets', 'reply-text-past-end', b'VRPL' + nonce + record[:-10] + struct.pack('<I', 900) + b'A\x00')
    put('FuzzMatchmakingPackets', 'reply-wrong-kind', b'VRPL' + nonce + record[:84] + b'\x09' + record[85:])
    put('FuzzMatchmakingPackets', 'ping', b'VPNG' + nonce + bytes([5]) * 8)
    put('FuzzMatchmakingPackets', 'pong', b'VPON' + nonce + bytes([5]) * 8 + struct.pack('<I', 14) + b'Vardeck Orelan')
    put('FuzzMatchmakingPackets', 'pong-long', b'VPON' + nonce + bytes([5]) * 8 + struct.pack('<I', 4000) + b'x')


def binaries():
    put('FuzzSaveContainer', 'two-pieces.sav', save_container([b'Profile = { name = "Ace", ', b'score = 120 }\n']))
    put('FuzzSaveContainer', 'plain.txt', 'Options = { imperial = false, masterVolume = 0.8 }\n')

    # A 2 x 3 grey TGA and a 2 x 2 true-colour one.
    put('FuzzTga', 'grey.tga', struct.pack('<BBB5sHHHHBB', 0, 0, 3, bytes(5), 0, 0, 2, 3, 8, 0) + bytes(range(6)))
    put('FuzzTga', 'colour.tga', struct.pack('<BBB5sHHHHBB', 0, 0, 2, bytes(5), 0, 0, 2, 2, 32, 8) + bytes(16))

    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    value = struct.pack('<I', 7) + struct.pack('<I', 4) + b'text'
    put('FuzzChunkTree', 'tree.bin', chunk(b'root', value + chunk(b'child', value + chunk(b'leaf', value)) +
                                          chunk(b'', b'')))


def model(version, *objects):
    """A model file's root chunk: the format version, then object chunks of (name, body)."""
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body
    return chunk(b'Model', struct.pack('<I', version) + b''.join(chunk(n, b) for n, b in objects))


def text(s):
    return struct.pack('<I', len(s)) + s


def geom_mesh(version, parts, vertices, triangles):
    body = struct.pack('<i', len(parts)) + b''.join(text(n) + struct.pack('<i', v) for n, v in parts)
    body += struct.pack('<i', len(vertices)) + b''.join(struct.pack('<3f', *v) for v in vertices)
    body += struct.pack('<ii', 1, 5) + struct.pack('<ii', 0, 0)
    body += struct.pack('<i', len(triangles))
    for part, a, b, c in triangles:
        body += struct.pack('<i', part) + (struct.pack('<i', 0) if version >= 7 else b'')
        body += struct.pack('<3i', a, b, c) + bytes(12)
    return body


def meshes():
    walls = [(x, y, z) for x in range(4) for (y, z) in ((-1, -1), (3, -1), (-1, 3))]
    tris = [(i % 3, 3 * i, 3 * i + 1, 3 * i + 2) for i in range(4)]
    parts = [(b'engine', 1), (b'Engine', 2), (b'fizika', 3)]
    put('FuzzGeomMesh', 'v7.mdl', model(7, (b'GeomMesh', geom_mesh(7, parts, walls, tris))))
    put('FuzzGeomMesh', 'v6.mdl', model(6, (b'GeomMesh', geom_mesh(6, parts, walls, tris))))
    put('FuzzGeomMesh', 'v3.mdl', model(3, (b'GeomMesh', geom_mesh(6, parts, walls, tris))))
    many = [(i % 2, 3 * (i % 4), 3 * (i % 4) + 1, 3 * (i % 4) + 2) for i in range(45)]
    put('FuzzGeomMesh', 'tree.mdl', model(7, (b'GeomMesh', geom_mesh(7, parts[:2] + [(b'hangar', 4)], walls, many))))
    put('FuzzGeomMesh', 'bad-index.mdl', model(7, (b'GeomMesh', geom_mesh(7, parts, walls, [(0, 0, 1, 99)]))))


def scene_resources():
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    def index_list(*values):
        return struct.pack('<i', len(values)) + b''.join(struct.pack('<i', v) for v in values)

    def convex(version, vertices):
        body = struct.pack('<I', 1) if version >= 12 else b''
        body += struct.pack('<i', len(vertices))
        for v in vertices:
            body += struct.pack('<3f', *v) + index_list(1, 2) + index_list(0) + index_list()
        body += struct.pack('<i', 1) + struct.pack('<3f', 0, 1, 0) + index_list(0, 1, 2) + index_list(3)
        body += struct.pack('<i', 1) + struct.pack('<5i', 0, 1, 2, 3, 4)
        body += struct.pack('<i', 1) + struct.pack('<3f', 9, 9, 9)
        return body

    corners = [(x, y, z) for x in (0, 2) for y in (0, 1) for z in (-1, 1)]
    aux = chunk(b'Identifier', text(b'fire') + struct.pack('<i', 0)) + chunk(b'Category', text(b'gun'))
    aux += chunk(b'Points', struct.pack('<7f', 1, 2, 3, 4, 5, 6, 7))
    zone = chunk(b'Name', text(b'steering')) + chunk(b'Index', struct.pack('<i', 2))
    zone += chunk(b'Armor', struct.pack('<i', 30)) + chunk(b'Sphere', struct.pack('<4f', 0, 1, 2, 5))
    put('FuzzSceneResources', 'all-v12.mdl',
        model(12, (b'Aux', aux), (b'ZoneDesc', zone), (b'Note', text(b'barrel')), (b'ConvexObject', convex(12, corners)),
              (b'Camera', b'')))
    put('FuzzSceneResources', 'convex-v11.mdl', model(11, (b'ConvexObject', convex(11, corners))))
    put('FuzzSceneResources', 'convex-empty.mdl', model(12, (b'ConvexObject', convex(12, []))))
    # A whole model file as the resource manager reads it: objects inside "Resource", a box beside.
    resources = chunk(b'Aux', aux) + chunk(b'Lantern', b'\x07\0\0\0') + chunk(b'Note', text(b'barrel'))
    put('FuzzSceneResources', 'model-file.mdl',
        model(12, (b'BoundingBox', struct.pack('<6f', -1, -2, -3, 4, 5, 6)), (b'Resource', resources),
              (b'Hierarchy', struct.pack('<i', 3))))


def models():
    """Model files as the model builder writes them: a mesh on a node, animations, a bone."""
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    def item(parent, name, *resources, flags=0):
        body = chunk(b'Parent', struct.pack('<i', parent)) + chunk(b'Name', text(name))
        body += b''.join(chunk(b'Resource', struct.pack('<i', r)) for r in resources)
        body += chunk(b'Flags', struct.pack('<i', flags)) if flags else b''
        return chunk(b'Item', body)

    vertices = b''.join(struct.pack('<8f', x, y, 0, 0, 0, 1, 0, 0) for x, y in ((0, 0), (1, 0), (0, 1)))
    mesh = struct.pack('<I', 0) + chunk(b'LODValue', struct.pack('<f', 1))
    mesh += chunk(b'Indices', struct.pack('<II', 3, 101) + struct.pack('<3H', 0, 1, 2))
    mesh += chunk(b'VertexStream', struct.pack('<I', 3) + text(b'pf43nf43uf42.mvfm') + vertices)
    subset = struct.pack('<5I', 5, 0, 3, 0, 1) + text(b'demo.mshd')
    subset += chunk(b'Texture', text(b'a.tga') + struct.pack('<I', 0) + chunk(b'TextureAddress', struct.pack('<3I', 1, 1, 1)))
    subset += chunk(b'LightingSettings', struct.pack('<I', 1) + struct.pack('<I', 0) + struct.pack('<17f', *range(17)))
    subset += chunk(b'VertexStreamIndex', struct.pack('<I', 0))
    mesh += chunk(b'Subset', subset) + chunk(b'WeightMapNames', text(b'bone'))
    key = lambda t, v: chunk(b'AnimationKey', struct.pack('<i9f', 3, v, t, 0, 0, 0, 0, 0, 0, 0))
    channels = chunk(b'AnimationGroupName', text(b'open'))
    channels += chunk(b'ChannelAnimation', text(b'Rotation.H') + struct.pack('<ii', 1, 2) + key(0, 0) + key(1, 1.5))
    bone = text(b'bone') + struct.pack('<7f', 0, 1, 0, 0, 0, 0, 0)
    baked = struct.pack('<i', 1) + struct.pack('<f', 1) + text(b'wave') + struct.pack('<i', 2) + struct.pack('<24f', *range(24))
    camera = struct.pack('<ff', 1, 1.5) + chunk(b'TargetName', text(b'root'))
    resources = chunk(b'Mesh', mesh) + chunk(b'AnimationChannels', channels) + chunk(b'Bone', bone)
    resources += chunk(b'SkinedMesh', mesh) + chunk(b'SkinedMeshAnimation', baked) + chunk(b'Camera', camera)
    resources += chunk(b'GroupParams', struct.pack('<f', 0.5)) + chunk(b'MatrixIndexedMesh', mesh)
    hierarchy = item(-1, b'root') + item(0, b'door', 0, 1) + item(0, b'skin', 3, 4) + item(2, b'bone', 2)
    hierarchy += item(0, b'cam', 5) + item(0, b'group', 6, 7, flags=3)
    put('FuzzModel', 'all-kinds.mmod',
        model(1, (b'Resource', resources), (b'Hierarchy', hierarchy),
              (b'BoundingBox', struct.pack('<6f', -1, -1, -1, 1, 1, 1))))
    put('FuzzModel', 'bad-parent.mmod', model(1, (b'Hierarchy', item(-1, b'a') + item(5, b'b'))))
    put('FuzzModel', 'bad-indices.mmod',
        model(1, (b'Resource', chunk(b'Mesh', struct.pack('<I', 0) + chunk(b'Indices', struct.pack('<II', 99, 103))))))


def point_lists():
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    whole = chunk(b'Identifier', text(b'fire') + struct.pack('<i', 2)) + chunk(b'CATEGORY', text(b'gun'))
    whole += chunk(b'points', struct.pack('<6f', 1, 2, 3, 4, 5, 6)) + chunk(b'Unknown', struct.pack('<i', 9))
    put('FuzzPointListResource', 'whole.mdl', model(12, (b'Aux', whole), (b'Aux', chunk(b'Points', b''))))
    cut = chunk(b'Points', struct.pack('<5f', 1, 2, 3, 4, 5)) + chunk(b'Identifier', text(b'camera'))
    put('FuzzPointListResource', 'cut-triple.mdl', model(12, (b'Aux', cut)))
    # A text length far beyond the chunk.
    lying = chunk(b'Identifier', struct.pack('<I', 0x7FFFFFF0) + b'abc')
    put('FuzzPointListResource', 'lying-length.mdl', model(12, (b'Aux', lying)))


def sound_bank(entries, tail=b''):
    """A sample bank: "VSB1", a count, a 24-byte entry per sub-sound and then the samples."""
    out = b'VSB1' + struct.pack('<I', len(entries))
    for rate, channels, frames, start, end, flags in entries:
        out += struct.pack('<6I', rate, channels, frames, start, end, flags)
    for rate, channels, frames, start, end, flags in entries:
        out += bytes(frames * channels * 2)
    return out + tail


def sounds():
    put('FuzzSoundBank', 'mono.fsb', sound_bank([(22050, 1, 64, 0, 0, 1)]))
    put('FuzzSoundBank', 'two.fsb', sound_bank([(44100, 2, 16, 4, 12, 0), (8000, 1, 8, 0, 0, 0)]))
    put('FuzzSoundBank', 'short.fsb', sound_bank([(22050, 1, 64, 0, 0, 1)])[:-10])
    put('FuzzSoundBank', 'huge-count.fsb', b'VSB1' + struct.pack('<I', 0xFFFFFFFF))
    put('FuzzEventProject', 'weapons.fev', 'fev 1\ngroup weapons\n group guns\n  event burst 3d\n'
        '   layer sound/events/shot.fsb\n   parameter Loop 0 1\n  end\n end\nend\n')
    put('FuzzEventProject', 'unclosed.fev', 'fev 1 group a # comment\n event e parameter p 0 1')
    put('FuzzSoundDef', 'ambient.def', '3D\nAmbient\nVol 0.8 Pitch 1.2 // comment\nLoopPointsMillisec 10.5, 900.9\n')
    put('FuzzSoundDef', 'odd.def', 'Pitch 0 Volume x /* open comment\n"quoted word" ; mActiveLimit')


def dds(width, height, levels, pixel_format, pixels, caps2=0, header_size=124):
    """A DDS file: magic, 124-byte header with its 32-byte pixel format, then the pixels."""
    header = struct.pack('<7I', header_size, 0x1007 | (0x20000 if levels > 1 else 0), height, width, 0, 0, levels)
    header += bytes(44) + pixel_format + struct.pack('<4I', 0x1000, caps2, 0, 0) + bytes(4)
    return b'DDS ' + header + pixels


def shader_definitions():
    put('FuzzShaderDefinition', 'lit.shfx', """Shader = {
    PipeID = 0, Priority = 2, VertexFormat = "pf43nf43uf42.mvfm", ShadowShader = "shadow.shfx",
    RenderStates = { ZWRITE = 1, CULLMODE = 3, DEPTHBIAS = -0.0005 },
    Combiners = { {0, "combiners/normal.shfx"}, {6, "combiners/drawshadow.shfx"} },
    Samplers = {
        { Name = "Diffuse", Type = 2, Index = 0, SamplerStates = { ADDRU = 1, MINFILTER = 2 } },
        { Name = "Own", Type = 2, TextureSource = 3, TextureSourceName = "white.tga", Index = 1 },
        { Name = "Height", Type = 2, VertexSampler = true, TextureStageStates = { COLOROP = 4 } },
    },
    VertexInput = { {"Position", 0, 3, 0, 0}, {"Normal", 0, 3, 3, 0}, {"Uv", 0, 2, 2, 0} },
    Interpolators = { {"Uv", 0, 2, 2, 0}, {"Light", 0, 3, 2, 1}, {"Tint", 0, 4, 1, 0}, {"Fog", 0, 1, 8, 0} },
    Constants = "float4 cTint;",
    VS = "SYS.ScreenSpacePos = mul(float4(IN.Position, 1), cViewProjMat); OUT.Uv = IN.Uv;",
    PS = "SYS.DiffuseColor = tex2D(Diffuse, IN.Uv) * cTint;",
}
""")
    put('FuzzShaderDefinition', 'combiner.shfx', """Shader = {
    ReceiveShadows = true, RTCount = 2, WriteDepth = true, OutputAlpha = false, PixelPositionRegister = true,
    Samplers = { { Name = "ShadowMap", Type = 2, TextureSource = 1, TextureSourceName = "ShadowBuffer" } },
    PS = "FinalColor[0] = SYS.DiffuseColor; FinalColor[1] = 0; Depth = 0;",
}
""")
    put('FuzzShaderDefinition', 'hostile.shfx', """Shader = { RTCount = 9, CompressedElemCount = -5,
    Combiners = { {99, "x"}, {"a"}, 7, {-3} }, Samplers = { 1, {}, { Name = {} } },
    Interpolators = { {"Wide", 0, 1e9, 2, 0}, {"Neg", 0, -4, 1, 0}, {} }, VertexInput = 5 }
for i = 1, 200 do Shader.Samplers[#Shader.Samplers + 1] = { Name = "S" .. i, Type = 2 } end
""")
    put('FuzzShaderDefinition', 'broken.shfx', 'Shader = { PipeID = ')


def dds_volume(width, height, depth, levels, pixel_format, pixels):
    """A DDS volume: the depth flag and field, and the volume bit of the second caps word."""
    header = struct.pack('<7I', 124, 0x801007 | (0x20000 if levels > 1 else 0), height, width, 0, depth, levels)
    header += bytes(44) + pixel_format + struct.pack('<4I', 0x1000, 0x200000, 0, 0) + bytes(4)
    return b'DDS ' + header + pixels


def textures():
    dxt1 = struct.pack('<8I', 32, 0x4, 0x31545844, 0, 0, 0, 0, 0)
    argb = struct.pack('<8I', 32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    put('FuzzDds', 'dxt1-8x8-mips.dds', dds(8, 8, 4, dxt1, bytes(4 * 8 + 8 + 8 + 8)))
    put('FuzzDds', 'argb-2x2.dds', dds(2, 2, 1, argb, bytes(range(16))))
    put('FuzzDds', 'cube.dds', dds(4, 4, 1, argb, bytes(6 * 64), caps2=0xFE00))
    put('FuzzDds', 'truncated.dds', dds(64, 64, 1, dxt1, bytes(100)))
    put('FuzzDds', 'huge.dds', dds(0x7FFFFFFF, 0x7FFFFFFF, 1, argb, bytes(16)))
    put('FuzzDds', 'bad-header.dds', dds(2, 2, 1, argb, bytes(16), header_size=100))
    # Cube maps and volumes: sound ones, and headers that lie about their faces and slices.
    put('FuzzDds', 'cube-mips.dds', dds(4, 4, 3, argb, bytes(6 * (64 + 16 + 4)), caps2=0xFE00))
    put('FuzzDds', 'cube-oblong.dds', dds(4, 2, 1, argb, bytes(6 * 32), caps2=0xFE00))
    put('FuzzDds', 'cube-short.dds', dds(4, 4, 1, argb, bytes(5 * 64), caps2=0xFE00))
    put('FuzzDds', 'volume.dds', dds_volume(2, 2, 4, 2, argb, bytes(4 * 16 + 4 * 2)))
    put('FuzzDds', 'volume-deep.dds', dds_volume(2, 2, 0x7FFFFFFF, 1, argb, bytes(64)))
    put('FuzzDds', 'volume-wide.dds', dds_volume(4096, 1, 1, 1, dxt1, bytes(1024 * 8)))
    put('FuzzDds', 'volume-short.dds', dds_volume(4, 4, 4, 1, dxt1, bytes(24)))

    def text(value):
        return struct.pack('<I', len(value)) + value

    glsl = b'#version 330\nuniform vec4 vd_pc[3];\nout vec4 c;\nvoid main() { c = vd_pc[2]; }\n'
    shader = b'VDSH' + struct.pack('<4I', 1, 1, 3, 1) + struct.pack('<2I', 2, 1) + text(b'tint')
    shader += struct.pack('<I', 1) + struct.pack('<I', 0) + text(b'image') + text(glsl)
    put('FuzzShaderCode', 'pixel.vdsh', shader)
    put('FuzzShaderCode', 'huge-count.vdsh', b'VDSH' + struct.pack('<5I', 1, 0, 0, 0xFFFFFFFF, 0))


def vertex_formats():
    put('FuzzVertexFormatName', 'letters.mvfm', 'pf43nf43uf42uf42tf43bf43cc.mvfm')
    put('FuzzVertexFormatName', 'every-type.mvfm', 'pf41pf42pf43pf44pcpub4pss2pss4pubn4pssn2pssn4pusn2pusn4pud3psdn3pf22pf24.mvfm')
    put('FuzzVertexFormatName', 'alias.mvfm', 'skinedUW.mvfm')
    put('FuzzVertexFormatName', 'cut-token.mvfm', 'pf4.mvfm')
    put('FuzzVertexFormatName', 'no-extension', 'pf43cc')


def vehicle_classes():
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'scripts', 'datatables',
                        'autoload', 'vehicleclass.lua')
    with open(demo, 'rb') as f:
        put('FuzzVehicleClassTable', 'demo.lua', f.read() + b'DeviceClass = { [40] = { Name = "gun" } }\n')
    # Indices outside the id arrays, a landing-ship cycle, slot keys far out of range and two
    # overlapping firing windows.
    put('FuzzVehicleClassTable', 'hostile.lua',
        'VehicleClass = { [-1] = { Type = "Cargo" }, [2048] = { Type = "Cargo" }, [1e9] = { Type = "Destroyer" },\n'
        '  [5] = { Type = "Cargo", LandingShip = 6, Catapult = { LaunchedClass = 6 }, Flags = { [1e9] = {}, [-3] = {} },\n'
        '    Platforms = { [-3] = {}, [1e9] = {}, [0] = { Gun = { 1e9, -4 }, Windows = {\n'
        '      { MinHorzAngle = -1, MaxHorzAngle = 1 }, { MinHorzAngle = 0.5, MaxHorzAngle = 2 } } } } },\n'
        '  [6] = { Type = "Fighter", LandingShip = 5, Equipments = { { [0] = { 1, 2, 3 } }, "x" }, DefaultEquipment = 9,\n'
        '    MovieCameraPositions = { Positions = { [1e9] = {}, [2] = 7 }, SnittPositions = { a = { [1e9] = 1 }, b = 3 } } } }\n')


def ship_globals():
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'scripts', 'datatables',
                           'shipglobals.lua')
    with open(shipped, 'rb') as f:
        put('FuzzShipGlobals', 'shipped.lua', f.read())
    # Tables of the wrong kinds, names of no unit type, out-of-range sizes and a failure list with
    # holes.
    put('FuzzShipGlobals', 'hostile.lua',
        'ShipGlobals = { ShipAvoidance = { RightOfWayValues = { { 1, 2 }, "x", { "SHIP" }, { "DESTROYER", 1e39 } } },\n'
        '  WeaponHitAccuracy = { AA = { TargetReferenceSizes = { 5, 5 }, Accuracy_10percent_Range = { 0/0, -1e30 } },\n'
        '    Artillery = 3 }, Failures = { 7, { SectionName = {} }, nil, {} }, Physics = { Ship = 1, TBoat = { Kitevo = -2 } },\n'
        '  Flag = { NeedFlag = 1, NumIteration = 1e12 }, AvoidZoneDepthsSingle = { Submarine = { 1e40, -1e40 } },\n'
        '  FreeCameraShot = { { Name = 5, BulletEffect = {} } }, Sinking = "x" }\n')
    put('FuzzShipGlobals', 'empty.lua', '')


def fragile_classes():
    put('FuzzFragileClass', 'destroyer.lua',
        'FragileClass = { [3] = { Name = "units.destroyer", HP = 1200, Armour = 10, ExplosionType = 2,\n'
        '  Mesh = "units/destroyer/destroyer.mmod", Emberkek = { [1] = "sailor" },\n'
        '  Damage = { Sections = { { MshCategory = "engineroom", Index = 1, FailureChance = 25, FailureDamageThreshold = 200 },\n'
        '    { MshCategory = "magazine", Index = 1 } } },\n'
        '  FakeExplosionEffects = { ["0"] = { 0.75, 0, -1, 0 }, ["1"] = { 0.4, 1, 3, 7 } } } }\n')
    # No hit points, values of the wrong kinds, keys past every range, a plain array of levels.
    put('FuzzFragileClass', 'hostile.lua',
        'FragileClass = { { HP = 0, Armour = "x", Unique = 1, ExplosionType = 1e300, Mesh = "a.b.c",\n'
        '  Damage = { Sections = { 7, { MshCategory = 5, Index = 1e40, FailureChance = -1e39 } } },\n'
        '  FakeExplosionEffects = { { 1, 2, 3, 4 }, ["0"] = { "x", 1e30, -1e30, 0/0 }, ["1"] = 5 },\n'
        '  Emberkek = { [1e12] = "a", x = "b", [2] = {} } }, [2] = { HP = -5 }, [3] = "text" }\n')


def precache_lists():
    put('FuzzIngamePrecache', 'lists.lua',
        'IngamePrecache = { Textures = { "foamship2.dds", "foamnew01.dds", "planedamage.tga", "planedamage.tga" },\n'
        '  Models = { "models/devices/us/browning_plane.mmod", "models/characters/matroz_anims.mmod" } }\n')
    # Keys past both lists, zero and negative slots, names of the wrong kinds, a list that is text.
    put('FuzzIngamePrecache', 'hostile.lua',
        'IngamePrecache = { Textures = { [0] = "a.dds", [85] = "b.dds", [-1] = "c", [1e300] = "d", [2] = 7, [3] = {} },\n'
        '  Models = "models/x.mmod", [1] = { Models = { 5 } } }\n')


def unit_save_tables():
    put('FuzzUnitSaveTables', 'save.lua',
        'entIDcont = { cont0 = { used = { [0] = 2, [1] = 4, [2] = 1, [3] = 3, [4] = 5 } },\n'
        '  cont1 = { used = { [0] = 4100, [1] = 4097 } } }\n'
        'MarkerClasses = { SzurkeNyil = { Mesh = "", Anim = 1, Synchronized = true } }\n'
        'Nodes = { "hull", "damage1", "damage2fore", "damage2" }\n')
    # Ids outside the ranges and of the wrong kind, case twins, variant numbers past every cap.
    put('FuzzUnitSaveTables', 'hostile.lua',
        'entIDcont = { cont0 = { used = { [0] = 70000, [1] = -1, [2] = 4096, [3] = "x", [4] = 0 } },\n'
        '  cont1 = { used = { [0] = 12, [1] = 8192, [2] = 1e300 } } }\n'
        'MarkerClasses = { a = {}, A = { Mesh = 5 }, [1] = 7 }\n'
        'Nodes = { "damage999999", "damage99999999999999999999", "damage", "damage0", "damage-3", "damage64", "damage65" }\n')
    # A landing ship saved lying open at its landing point, as its save writes the record.
    put('FuzzUnitSaveTables', 'landingship.lua',
        'LandingShip = { _landingship = { nyitva = true, horgony = true, partraszallas = false,\n'
        '  gyorsPartraszallas = true, partraszalltunk = true, rampaElfordulas = 0.6, lastTalaj = 41.5,\n'
        '  nyitzarTimer = 0.75, horgonyPont = { 120, 0.5, -340 },\n'
        '  horgonyMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 120, 0, -340, 1 } } } }\n')
    # Ramp angles and timers out of range or no numbers, flags that are text, anchors that are no
    # place, a matrix with rows missing.
    put('FuzzUnitSaveTables', 'landingship-hostile.lua',
        'LandingShip = { _landingship = { nyitva = "yes", horgony = 1 == 1, partraszallas = 7,\n'
        '  rampaElfordulas = 1e30, lastTalaj = 0/0, nyitzarTimer = 1/0,\n'
        '  horgonyPont = { 0/0, "up", -1/0 },\n'
        '  horgonyMatrix = { { 1e39, 0, 0 }, "row", { 0, 0, 1, 0 } } } }\n'
        'LandingShip2 = { _landingship = { horgony = true, rampaElfordulas = -5, nyitzarTimer = -1e30,\n'
        '  horgonyMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0/0, 0, 0, 1 } } } }\n')


def pilot_commands():
    # A pilot's stack as the game saves it mid-manoeuvre: every saveable command, the conditions
    # naming the plane (the global "Plane" holds its id).
    put('FuzzPilotCommands', 'stack.lua',
        'Saved = { _bot = {},\n'
        '  [1] = { commandName = "TightTurnCmd", condition = { pID = Plane, type = "turnAway", pos = { 0, 1500, 4000 } },\n'
        '          safePitch = 0, refPitch = 0.05, started = true, left = true },\n'
        '  [2] = { commandName = "FlikFlakCmd", condition = { type = "timed", decorated = { pID = Plane, type = "farAway",\n'
        '          pos = { 1, 2, 3 }, dist2 = 360000 }, timeLeft = 2.5 }, left = false, timer = 2.2 },\n'
        '  [3] = { commandName = "BarrelRollCmd", condition = { pID = Plane, type = "turnToHdg", heading = 3.1, angle = 0.1 },\n'
        '          safePitch = 0, refPitch = 0, started = false, barrelRollSpeed = -0.7, started = false },\n'
        '  [4] = { commandName = "ImmelmannCmd", avoidFlags = 251, stage = 1 },\n'
        '  [5] = { commandName = "SplitSCmd", avoidFlags = 255, stage = 0, sign = -1, spd = 120 },\n'
        '  [6] = { commandName = "GainAltitudeCmd", avoidFlags = 255, target = Plane, alt = 300 },\n'
        '  [7] = { commandName = "StopCmd", avoidFlags = 255 } }\n')
    # Unknown names, missing and self-containing conditions, values that are not finite, stages out
    # of range, entries that are not tables, ids of no entity, far too many entries.
    put('FuzzPilotCommands', 'hostile.lua',
        'loop = { type = "timed", timeLeft = 5 } loop.decorated = loop\n'
        'Saved = { [1] = { commandName = "NoSuchCmd" }, [2] = { commandName = "tightturncmd", condition = { type = "x" } },\n'
        '  [3] = { commandName = "FlikFlakCmd", timer = 0/0, condition = { type = "simpletimed", timeLeft = 1/0 } },\n'
        '  [4] = { commandName = "SplitSCmd", stage = 7, sign = 1e39 }, [5] = { commandName = "GainAltitudeCmd", alt = -1/0, target = 99999 },\n'
        '  [6] = { commandName = "BARRELROLLCMD", refPitch = 1e30, condition = { type = "FARAWAY", pID = -5, pos = "x" } },\n'
        '  [7] = { commandName = "FlikFlakCmd", timer = -1e30, condition = loop }, [8] = "text",\n'
        '  [9] = { commandName = "ImmelmannCmd", stage = -1 }, [10] = { commandName = 5, condition = 5 } }\n'
        'for i = 11, 200 do Saved[i] = { commandName = "TightTurnCmd", condition = loop } end\n')


def shader_caches():
    def entry(name, data):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(data)) + data

    two = entry(b'gui0F3.vso', b'VDSH' + bytes(12)) + entry(b'gui0F3.pso', b'VDSH' + bytes(20))
    put('FuzzShaderCache', 'two.bin', struct.pack('<I', 2) + two)
    put('FuzzShaderCache', 'empty.bin', struct.pack('<I', 0))
    put('FuzzShaderCache', 'cut.bin', struct.pack('<I', 2) + two[:-3])
    put('FuzzShaderCache', 'huge-count.bin', struct.pack('<I', 0xFFFFFFFF) + two)
    put('FuzzShaderCache', 'huge-size.bin', struct.pack('<I', 1) + struct.pack('<I', 1) + b'a' + struct.pack('<I', 0xFFFFFFF0))


def gui_files():
    def lan(*records):
        out = b''
        for group, key, text in records:
            out += group + b' ' + key + b' ' + text.encode('utf-16-le') + b'\x00\x0a\x00\x0d'
        return out

    put('FuzzLocText', 'two.lan', lan((b'globals', b'quit', 'Quit'), (b'FE', b'esc', 'a##b#:#c#globals.quit#')))
    put('FuzzLocText', 'cut.lan', lan((b'globals', b'quit', 'Quit'))[:-3])
    put('FuzzLocText', 'long.lan', lan((b'g' * 300, b'k' * 300, 'x' * 12000)))
    put('FuzzLocText', 'case.lanx', b'\xff\xfe' + struct.pack('<HHH', 0xE9, 0xC9, 0x41))

    def glyphs(line_height, records, count=None):
        body = b''.join(struct.pack('<H4fhHH', *r) for r in records)
        return struct.pack('<Ih', len(records) if count is None else count, line_height) + body

    two = [(65, 0.0, 0.0, 0.1, 0.1, -1, 7, 9), (145, 0.1, 0.1, 0.2, 0.2, 0, 8, 8)]
    put('FuzzGlyphData', 'two.fnt', glyphs(20, two))
    put('FuzzGlyphData', 'huge-count.fnt', glyphs(20, two, 0x7FFFFFFF))
    put('FuzzGlyphData', 'cut.fnt', glyphs(20, two)[:-5])
    put('FuzzGlyphData', 'nan.fnt', glyphs(-32768, [(66, float('nan'), float('inf'), 0.0, 0.0, 0, 65535, 65535)]))

    put('FuzzAtlas', 'common.ats', 'TextureAtlas common.tga\n{\n\tTextureItem ui/ok.tga\n\t{\n\t\tParam U1 0\n'
        '\t\tParam V1 0.5\n\t\tParam U2 0.25\n\t\tParam V2 1\n\t}\n}\n')
    put('FuzzAtlas', 'unclosed.ats', 'TextureAtlas t.tga\n{\nTextureItem a.b.c\n{\nParam U1 1e39\nParam\n')
    put('FuzzAtlas', 'not-atlas.ats', 'Something t.tga\n{\n}\n')


def particle_defs():
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'particles',
                        'demo_smoke.pes')
    if os.path.exists(demo):
        with open(demo, 'rb') as f:
            put('FuzzParticleDef', 'demo_smoke.pes', f.read())
    put('FuzzParticleDef', 'all-shapes.pes',
        'ParticleSystem all\n{\nParam FrameRate 0 Const 60\nParam MaxEmitters 0 Const 40\nParam LocalSpace 1\n'
        'Layer a\n{\nParam MaxParticles 0 Const 300\nParam Sort 1\n}\n'
        'Emitter top SmartAreaEmitter\n{\nParam Looping 1\nParam Lifetime 10 Const 2\nParam Radius 0 Const 3\n'
        'Param RadiusAngle 0 Linear 2 0 0 100 45\nParam EmitterEmission 0 Const 20\nParam FollowDirection 1\n'
        'Emitter child SphereEmitter\n{\nParam BornRatio 0 Const 1\nParam Lifetime 0 Const 1\n'
        'Param Speed 0 Const 2\nParam ParticleEmission 0 Const 100\nParam InheritedSpeed 0 Const 1\n'
        'Particle s SpriteParticle\n{\nParam Layer a\nParam Lifetime 20 Const 1\nParam Size 0 Hermite 2 0 1 0 0 30 10 '
        '100 3 30 0 0 0\nParam AnimOnOff 1\nParam AnimRandomPlay 1\nParam AnimPlaySpeed 0 Const 5\n'
        'Param Alpha 0 Const 1\nParam Distort 1\n}\n}\n}\n'
        'Emitter cone ConeEmitter\n{\nParam PartEmissionType PerMeter\nParam Lifetime 0 Const 5\n'
        'Param ParticleEmission 0 Const 10\nParam MaxAngle 0 Const 30\n'
        'Particle p SpriteParticle\n{\nParam Lifetime 0 Const 1\nParam Alpha 0 Const 1\nParam Size 0 Const 1\n}\n}\n'
        '}\nBoundSphere\n{\nParam Coords 0 1 0 2 3\n}\n')
    deep = 'ParticleSystem deep\n{\n' + 'Emitter e ConeEmitter\n{\nParam EmitterEmission 0 Const 1e30\n' * 30 + \
        '}\n' * 30 + '}\n'
    put('FuzzParticleDef', 'deep.pes', deep)
    put('FuzzParticleDef', 'hostile.pes',
        'ParticleSystem h\n{\nParam FrameRate 0 Const 1e30\nParam MaxEmitters 0 Const -5\n'
        'Layer x\n{\nParam MaxParticles 0 Const nan\n}\nLayer y\n{\nParam MaxParticles 0 Const 1e9\n}\n'
        'Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 0\nParam Looping 1\nParam ParticleEmission 0 Const inf\n'
        'Particle p SpriteParticle\n{\nParam Layer y\nParam Lifetime 0 Const -1\nParam AnimOnOff 1\n'
        'Param AnimStartFrame 0 Const -100\nParam AnimEndFrame 0 Const 1e12\nParam AnimPlaySpeed 0 Const -1e20\n}\n'
        'Particle q UnknownParticle\n{\n{\n}\n}\n'
        'Param Speed 0 Linear 999 0 1 0 2\n}\n')
    put('FuzzParticleDef', 'unclosed.pes', 'ParticleSystem u\n{\nEmitter e SphereEmitter\n{\nParticle p SpriteParticle\n')


def plane_globals():
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'scripts', 'datatables',
                        'planeglobals.lua')
    with open(demo, 'rb') as f:
        put('FuzzPlaneGlobals', 'demo.lua', f.read())
    # Sections and pairs of the wrong kinds, values that divide by zero, a metatable on a section.
    put('FuzzPlaneGlobals', 'hostile.lua',
        'PlaneGlobals = { Dynamics = { Water = 3, SpdMultipliers = { LevelFlight = 1e39 }, RotationLimit = 1e30,\n'
        '  WheelFrictionSpeed = "x", RunwayYawTurnSpdLimit = { {}, 1 } }, Pilot = { Follow = { SmallPlaneDisplacement = 4,\n'
        '  MaxFollowSpdTargetDir = 0/0 }, Kamikaze = { RocketLike = { AttackRange = "far" } } },\n'
        '  PlaneCamera = setmetatable({}, { __index = function() return 1 end }) }\n')
    put('FuzzPlaneGlobals', 'not-a-table.lua', 'PlaneGlobals = 7\n')


def heightmaps():
    """Terrain heightmaps: a TRNV2 root with the grid size and NODE chunks of 33 x 33 samples."""
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    def node(column, row, *samples):
        return chunk(b'NODE', struct.pack('<II', column, row) + b''.join(samples))

    floats = chunk(b'F32', struct.pack('<1089f', *[float(i % 33 + i // 33) for i in range(1089)]))
    words = chunk(b'U16', struct.pack('<ff', -10.0, 8.0) + struct.pack('<1089H', *[(i * 7) % 65536 for i in range(1089)]))
    bytes8 = chunk(b'U8', struct.pack('<ff', 2.0, 0.5) + bytes((i * 3) % 256 for i in range(1089)))
    put('FuzzHeightmap', 'three.tdt', chunk(b'TRNV2', struct.pack('<II', 2, 2) + node(0, 0, floats) +
                                            node(1, 0, words) + node(1, 1, bytes8)))
    put('FuzzHeightmap', 'outside.tdt', chunk(b'TRNV2', struct.pack('<II', 1, 1) + node(5, 0, floats)))
    put('FuzzHeightmap', 'zero-scale.tdt', chunk(b'TRNV2', struct.pack('<II', 1, 1) +
                                                 node(0, 0, chunk(b'U16', struct.pack('<ff', 0.0, 0.0) + bytes(2178)))))
    put('FuzzHeightmap', 'huge.tdt', chunk(b'TRNV2', struct.pack('<II', 0xFFFFFFFF, 0xFFFFFFFF)))
    put('FuzzHeightmap', 'cut.tdt', chunk(b'TRNV2', struct.pack('<II', 1, 1) + node(0, 0, floats))[:-700])


def foliage():
    """Placement files of the vegetation: one input serves as the bushes file and the trees file."""
    u32 = lambda v: struct.pack('<I', v)
    f32 = lambda v: struct.pack('<f', v)
    text = lambda t: u32(len(t)) + t

    def leaf(first, last, low=0.0, high=5.0):
        return u32(1) + u32(first) + u32(last) + f32(low) + f32(high)

    def inner(first, last, children):
        body = u32(0) + u32(first)
        for child in children:
            body += u32(0) if child is None else u32(1) + child
        return body + u32(last) + f32(0.0) + f32(9.0)

    tree = inner(0, 11, [leaf(0, 5), None, leaf(6, 11), None])
    put('FuzzFoliage', 'bushes.dat', u32(2) + text(b'leaf.tga') + text(b'leafnormal.tga') + bytes(576) + tree)
    put('FuzzFoliage', 'empty.dat', u32(0))
    put('FuzzFoliage', 'trees.dat', u32(2) + u32(1) + text(b'models/coral.mmod') + bytes(64) +
        inner(0, 1, [leaf(0, 0), leaf(1, 1), None, None]) + u32(1) + u32(9) + text(b'x.mmod') + bytes(32) +
        leaf(0, 0) + u32(0))
    put('FuzzFoliage', 'past-the-end.dat', u32(1) + text(b'a') + text(b'b') + bytes(288) + leaf(0, 6))
    put('FuzzFoliage', 'huge-count.dat', u32(0xFFFFFFFF) + text(b'a') + text(b'b') + bytes(288))
    put('FuzzFoliage', 'cut.dat', (u32(2) + text(b'leaf.tga') + text(b'n.tga') + bytes(576) + tree)[:-10])
    deep = leaf(0, 5)
    for _ in range(40):
        deep = inner(0, 5, [deep, None, None, None])
    put('FuzzFoliage', 'deep.dat', u32(1) + text(b'a') + text(b'b') + bytes(288) + deep)


def cloud_spheres():
    """Cloud sphere files: Resource chunks holding CloudSystem chunks of a count and x, y, z, radius."""
    def chunk(name, body):
        return struct.pack('<I', len(name)) + name + struct.pack('<I', len(body)) + body

    def system(*spheres):
        return chunk(b'CloudSystem', struct.pack('<I', len(spheres)) + b''.join(struct.pack('<4f', *s) for s in spheres))

    two = system((0.0, 0.0, 0.0, 100.0), (150.0, 20.0, 0.0, 80.0))
    put('FuzzCloudSpheres', 'two.msph', chunk(b'Clouds', chunk(b'Resource', two + chunk(b'Other', b'xyz'))))
    put('FuzzCloudSpheres', 'two-resources.msph',
        chunk(b'Clouds', chunk(b'Resource', two) + chunk(b'Resource', system((0.0, 300.0, 0.0, 50.0)))))
    put('FuzzCloudSpheres', 'count-too-big.msph',
        chunk(b'Clouds', chunk(b'Resource', chunk(b'CloudSystem', struct.pack('<I4f', 0x10000000, 0, 0, 0, 10)))))
    put('FuzzCloudSpheres', 'not-finite.msph',
        chunk(b'Clouds', chunk(b'Resource', system((float('nan'), 0.0, 0.0, 10.0), (0.0, 0.0, 0.0, float('inf')),
                                                  (0.0, 0.0, 0.0, 0.0)))))
    put('FuzzCloudSpheres', 'cut.msph', chunk(b'Clouds', chunk(b'Resource', two))[:-9])


def terrain_grids():
    """".nav" terrain grids: little-endian, strings with a 32-bit length, layers of n x n bytes."""
    def text(s):
        return struct.pack('<i', len(s)) + s.encode('ascii')

    def layer(half, n, cell, step, slope, cells):
        return text('TerrainGridLayer') + struct.pack('<fifff', half, n, cell, step, slope) + bytes(cells)

    def grid(layers):
        return text('TerrainGrid') + struct.pack('<i', len(layers)) + b''.join(layers)

    three = [layer(12000.0, 10, 2400.0, 2.0, s, [(i * 7) % 256 for i in range(100)])
             for s in (0.17632698, 0.36397023, 2.7474775)]
    put('FuzzTerrainGrid', 'three-layers.nav', grid(three))
    put('FuzzTerrainGrid', 'two-cells.nav', grid([layer(100.0, 2, 200.0, 1.0, 0.5, [1, 2, 3, 4])]))
    put('FuzzTerrainGrid', 'truncated.nav', grid(three)[:150])
    put('FuzzTerrainGrid', 'huge-n.nav', grid([layer(100.0, 65536, 1.0, 1.0, 1.0, [0] * 16)]))
    put('FuzzTerrainGrid', 'nan-cell.nav', grid([layer(100.0, 2, float('nan'), 1.0, 1.0, [0] * 4)]))
    put('FuzzTerrainGrid', 'negative-name.nav', struct.pack('<ii', -4, 1))


def console_datagrams():
    """Datagram lists for the transport: {u16 length, datagram} records from the joining peer. The
    packets inside are the message seeds of FuzzMultiMsg behind a 19-bit packet header."""
    def datagram(kind, sequence, ack, bitmap, payload=b''):
        head = bytes([kind | ((ack >> 8) & 3) << 4 | ((sequence >> 8) & 3) << 6, sequence & 255, ack & 255])
        body = head + bitmap.to_bytes(3, 'little') + payload
        return struct.pack('<H', len(body)) + body

    def record(data):
        return struct.pack('<H', len(data)) + data

    def packet(tick, channel, message):
        bits = tick | channel << 16 | int.from_bytes(message, 'little') << 19
        return bits.to_bytes((19 + len(message) * 8 + 7) // 8, 'little')

    seeds = os.path.join(ROOT, 'FuzzMultiMsg')
    names = sorted(os.listdir(seeds)) if os.path.isdir(seeds) else []
    for name in names:
        if name.startswith('crash-'):
            continue
        with open(os.path.join(seeds, name), 'rb') as f:
            message = f.read()
        reliable = record(datagram(6, 2, 1, 0, packet(70000 & 0xFFFF, 1, message)))
        unreliable = record(datagram(5, 0, 1, 0, packet(70000 & 0xFFFF, 0, message)))
        put('FuzzConsoleDatagram', name, reliable + unreliable)
    # In order with a gap, duplicates, an old acknowledgement, unused kinds and loose datagrams.
    gap = b''.join(record(datagram(6, n, 1, 0, packet(5, 1, b'\x01\x02'))) for n in (2, 4, 3, 3, 2))
    put('FuzzConsoleDatagram', 'gap', gap)
    put('FuzzConsoleDatagram', 'kinds', b''.join(record(datagram(k, 2 if k in (7, 9, 10) else 0, 0, 0)) for k in range(16)))
    put('FuzzConsoleDatagram', 'loose', record(b'\x03\x00\x05' + packet(9, 2, b'\xff' * 8)) + record(b'\x03\x00'))
    put('FuzzConsoleDatagram', 'wrap', b''.join(record(datagram(6, n & 1023, 1023, 0xFFFFFF)) for n in range(2, 40)))
    put('FuzzConsoleDatagram', 'bad_lengths', record(b'\x09\x00\x06\x02\x01\x00\x00\x00') + record(b'\x05\x00'))


def net_packets():
    """Packets of the transport: the 16-bit tick and 3-bit channel, then the round-trip seeds of
    FuzzMultiMsg (one message each, or the mixed packet body) shifted in behind them."""
    def packet(tick, channel, body):
        bits = int.from_bytes(body, 'little') << 19 | (channel & 7) << 16 | (tick & 0xFFFF)
        return bits.to_bytes((19 + 8 * len(body) + 7) // 8, 'little')

    seeds = os.path.join(ROOT, 'FuzzMultiMsg')
    for index, name in enumerate(sorted(os.listdir(seeds))):
        if name.startswith('crash-'):
            continue
        with open(os.path.join(seeds, name), 'rb') as f:
            body = f.read()
        put('FuzzNetPacket', name, packet(4460 + index, index % 3, body))
    put('FuzzNetPacket', 'header-only', packet(4470, 1, b''))
    put('FuzzNetPacket', 'short-header', bytes([0x6C, 0x11]))
    put('FuzzNetPacket', 'channel-5', packet(4470, 5, bytes([20, 1])))
    put('FuzzNetPacket', 'classless-mid-packet', packet(4470, 1, bytes([20, 189, 20, 0])))


def stdnet_text():
    put('FuzzStdnetText', 'http-dates', 'Sun, 06 Nov 1994 08:49:37 GMT')
    put('FuzzStdnetText', 'rfc850', 'Sunday, 06-Nov-94 08:49:37 GMT')
    put('FuzzStdnetText', 'asctime', 'Sun Nov  6 08:49:37 1994')
    put('FuzzStdnetText', 'entities', '&lt;a&gt; &amp; &#x41; &#65; &#X41; &bogus; &#xFFFFFFFFFFFF;&')
    put('FuzzStdnetText', 'numbers', '-12x,+5,,18446744073709551617,-9223372036854775808,')
    put('FuzzStdnetText', 'utf8-mixed', 'caf\u00e9 \u20ac \U0001F600')
    put('FuzzStdnetText', 'broken-utf8', b'\xc3\xf0\x9f\x98\x80\xa9A\xe2\x82')


def http_replies():
    put('FuzzHttpReply', 'length', 'HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/html; charset=ISO-8859-5\r\n\r\nhello')
    put('FuzzHttpReply', 'chunked', 'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x\r\nabcd\r\n6\r\nefghij\r\n0\r\n\r\n')
    put('FuzzHttpReply', 'interim', 'HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 204 No Content\r\nCache-Control: max-age="6,0", private\r\n\r\n')
    put('FuzzHttpReply', 'huge-length', 'HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n')
    put('FuzzHttpReply', 'huge-chunk', 'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffff\r\nabc')
    put('FuzzHttpReply', 'utf8-range', 'HTTP/1.1 206 Partial\r\nContent-Type: application/atom+xml;charset="utf-8"\r\nContent-Range: bytes 5-9/*\r\n\r\n\xc3\xa9\xe2\x82')
    put('FuzzHttpReply', 'many-headers', 'HTTP/1.1 200 OK\r\n' + 'X: 1\r\n' * 120 + '\r\n')
    put('FuzzHttpReply', 'no-status', 'garbage\r\n\r\n')


def urls():
    put('FuzzUrl', 'full', 'http://example.test:8080/a/b?x=1&y=2')
    put('FuzzUrl', 'virtual-host', 'front!2a.xlsp:1000/m')
    put('FuzzUrl', 'bare', 'example.test')
    put('FuzzUrl', 'relative', 'b/c?&&=')
    put('FuzzUrl', 'bad-port', 'http://h.test:99999999999999999999/p')
    put('FuzzUrl', 'other-scheme', 'FTP://files.test')


if __name__ == '__main__':
    terrain_grids()
    foliage()
    particle_defs()
    plane_globals()
    gui_files()
    vehicle_classes()
    unit_save_tables()
    pilot_commands()
    fragile_classes()
    precache_lists()
    ship_globals()
    shader_caches()
    textures()
    vertex_formats()
    shader_definitions()
    sounds()
    packages()
    archives()
    texts()
    binaries()
    online_store()
    search_results()
    matchmaking_packets()
    input_scripts()
    meshes()
    scene_resources()
    models()
    point_lists()
    heightmaps()
    cloud_spheres()
    console_datagrams()
    net_packets()
    stdnet_text()
    http_replies()
    urls()
    scene_results()
