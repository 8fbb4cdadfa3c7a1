#!/usr/bin/env python3
"""Writes the AI path network file "Routes/AIPathSystem/PathSystem.pth" (docs/formats.md, "Path
network file").

    make_path_network.py [DATA_DIR]            the sample city's network, into DATA_DIR (data/)
    make_path_network.py --describe DESC OUT   a small network from a short description
    make_path_network.py --check FILE          reads FILE back, validates it and lists its points

A description has one point per line ("#" starts a comment):

    <id> <x> <y> <z> [word ...]

with the words
    car ped pass tram trolley cable     usable by cars, pedestrians, passengers, trams, trolley
                                        buses, cable cars
    busonly notrucks spawn stop access exit critical busstop    the flags of the same names
    L=<id> R=<id> S=<id>                left, right, straight successor
    speed=<km/h> duration=<s> line=<0..5>
    waypoint=<id>[:<stop type>]         a bus-stop record
    light=<unique id>                   a controlling traffic light (repeatable; 0x... allowed)
    node=<unique id> zone=<name> name=<text> version=<1..4>

--check prints one line per point: id, successor ids, usable-by flags, the role flags, the stop
record (waypoint:type or -), the light ids, and exits with 1 on any fault."""
import os
import struct
import sys

ARCHIVE_VERSION = 1
RECORD_VERSION = 4
STOP_RECORD_VERSION = 2
USABLE = ["car", "ped", "pass", "tram", "trolley", "cable"]
ROLES = ["spawn", "access", "exit", "stop", "busonly", "notrucks", "critical"]
# Smallest record a file can hold: the fields of a version-1 record without stop or lights.
SHORTEST_RECORD = 97
FILE_PATH = os.path.join("Routes", "AIPathSystem", "PathSystem.pth")

# The sample city: 3 x 3 zones of 10000 units from the origin (tools/make_test_city.py).
ZONE_SIZE = 10000
FIRST_NODE_ID = 0x4000000000000001
# Shared with the traffic lights of tools/make_test_city.py by their unique ids.
CAR_LIGHT_ID = 0x5000000000000001
WALK_LIGHT_ID = 0x5000000000000002
BUS_STOP_WAYPOINT = 1000
EXIT_WAYPOINT = 2001


def new_point(pid, x, y, z):
    return {"id": pid, "pos": (x, y, z), "L": -1, "R": -1, "S": -1, "speed": 50.0, "duration": 10.0,
            "line": 0, "stoprec": None, "lights": [], "node": 0, "zone": "", "name": "", "version": RECORD_VERSION,
            **{k: 0 for k in USABLE + ROLES + ["busstop"]}}


def parse_word(point, word):
    key, _, value = word.partition("=")
    if not value:
        if key not in USABLE + ROLES + ["busstop"]:
            raise ValueError(f"unknown word '{word}'")
        point[key] = 1
    elif key in ("L", "R", "S", "line", "version"):
        point[key] = int(value, 0)
    elif key in ("speed", "duration"):
        point[key] = float(value)
    elif key == "waypoint":
        waypoint, _, stop_type = value.partition(":")
        point["stoprec"] = (int(waypoint, 0), int(stop_type or "0", 0))
    elif key == "light":
        point["lights"].append(int(value, 0))
    elif key == "node":
        point["node"] = int(value, 0)
    elif key in ("zone", "name"):
        point[key] = value
    else:
        raise ValueError(f"unknown word '{word}'")


def parse_description(text):
    points = []
    for number, line in enumerate(text.splitlines(), start=1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            point = new_point(int(words[0], 0), *(float(v) for v in words[1:4]))
            for word in words[4:]:
                parse_word(point, word)
        except (ValueError, TypeError) as error:
            raise SystemExit(f"line {number}: {error}")
        points.append(point)
    return points


def pack_string(text):
    data = text.encode("utf-8")
    return struct.pack("<i", len(data)) + data


def record_bytes(p):
    out = struct.pack("<ii3f3if", p["version"], p["id"], *p["pos"], p["L"], p["R"], p["S"], p["speed"])
    out += struct.pack("<6i", *(p[k] for k in USABLE))
    out += struct.pack("<4if3i", p["spawn"], p["access"], p["exit"], p["stop"], p["duration"], p["busonly"],
                       p["notrucks"], p["critical"])
    out += struct.pack("<B", 1 if p["stoprec"] else 0)
    if p["stoprec"]:
        out += struct.pack("<3i", STOP_RECORD_VERSION, *p["stoprec"])
    out += struct.pack("<i", len(p["lights"])) + b"".join(struct.pack("<Q", i) for i in p["lights"])
    if p["version"] > 1:
        out += struct.pack("<2i", p["busstop"], p["line"])
    if p["version"] > 2:
        out += struct.pack("<Q", p["node"]) + pack_string(p["zone"])
    if p["version"] > 3:
        out += pack_string(p["name"])
    return out


def file_bytes(points):
    return struct.pack("<ii", ARCHIVE_VERSION, len(points)) + b"".join(record_bytes(p) for p in points)


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError(f"file ends at byte {len(self.data)}, inside a value at byte {self.pos}")
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values if len(values) > 1 else values[0]

    def count(self, least_bytes, what):
        n = self.take("<i")
        if n < 0 or n * least_bytes > len(self.data) - self.pos:
            raise ValueError(f"{what} count {n} at byte {self.pos - 4} does not fit in the file")
        return n

    def string(self):
        n = self.count(1, "string length")
        text = self.data[self.pos:self.pos + n].decode("utf-8", "replace")
        self.pos += n
        return text


def read_record(r):
    p = new_point(0, 0, 0, 0)
    p["version"], p["id"] = r.take("<ii")
    p["pos"] = r.take("<3f")
    p["L"], p["R"], p["S"] = r.take("<3i")
    p["speed"] = r.take("<f")
    for key, value in zip(USABLE, r.take("<6i")):
        p[key] = value
    p["spawn"], p["access"], p["exit"], p["stop"] = r.take("<4i")
    p["duration"] = r.take("<f")
    p["busonly"], p["notrucks"], p["critical"] = r.take("<3i")
    if r.take("<B"):
        version, waypoint = r.take("<2i")
        p["stoprec"] = (waypoint, r.take("<i") if version > 1 else 0)
    p["lights"] = [r.take("<Q") for _ in range(r.count(8, "light"))]
    if p["version"] > 1:
        p["busstop"], p["line"] = r.take("<2i")
    if p["version"] > 2:
        p["node"] = r.take("<Q")
        p["zone"] = r.string()
    if p["version"] > 3:
        p["name"] = r.string()
    return p


def read_file(data):
    r = Reader(data)
    version = r.take("<i")
    if not 1 <= version <= ARCHIVE_VERSION:
        raise ValueError(f"archive version {version} is not one this game reads")
    points = [read_record(r) for _ in range(r.count(SHORTEST_RECORD, "point"))]
    if r.pos != len(data):
        raise ValueError(f"{len(data) - r.pos} bytes after the last point")
    return points


def describe(p):
    flags = "".join("1" if p[k] else "0" for k in USABLE)
    roles = ",".join(k for k in ROLES + ["busstop"] if p[k]) or "-"
    stop = f"{p['stoprec'][0]}:{p['stoprec'][1]}" if p["stoprec"] else "-"
    lights = ",".join(f"0x{i:016x}" for i in p["lights"]) or "-"
    return f"{p['id']} {p['L']} {p['R']} {p['S']} {flags} {roles} {stop} {lights}"


def check(path):
    try:
        with open(path, "rb") as f:
            points = read_file(f.read())
    except (OSError, ValueError) as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    ids = {p["id"] for p in points}
    faults = [f"point {p['id']}: successor {p[k]} does not exist" for p in points for k in "LRS"
              if p[k] != -1 and p[k] not in ids]
    for line in map(describe, points):
        print(line)
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    return 1 if faults else 0


def zone_of(x, y):
    return f"Zone_{int(y // ZONE_SIZE)}_{int(x // ZONE_SIZE)}"


def sample_city():
    """The car loop round the city centre with a crossing in the middle, two pedestrian loops,
    a bus stop on the loop's south side with its doors, and the passengers' way there."""
    lines = []

    def add(pid, x, y, words, name):
        lines.append(f"{pid} {x} {y} 0 {words} name={name} zone={zone_of(x, y)} node={FIRST_NODE_ID + pid}")

    # Car loop, anticlockwise; the south and north middles and the centre branch. Trolley buses
    # share the road, and every road kind (cars, buses, trolley buses, trucks) spawns on it.
    car = [(5000, 5000), (15000, 5000), (20000, 5000), (25000, 5000), (25000, 15000), (25000, 25000),
           (15000, 25000), (5000, 25000), (5000, 15000)]
    centre, stop_index = 9, 2
    for i, (x, y) in enumerate(car):
        nxt = (i + 1) % len(car)
        words = "car trolley spawn" if i != stop_index else f"car trolley stop busstop waypoint={BUS_STOP_WAYPOINT}:0"
        if i == 1:
            words = f"car trolley S={nxt} L={centre} light={CAR_LIGHT_ID}"
        else:
            words += f" S={nxt}"
        add(i, x, y, words, f"Car_{i}")
    add(centre, 15000, 15000, "car trolley spawn S=6 L=8 R=4", "Car_Centre")
    # Pedestrian loops in the south-west and north-east.
    first = 10
    for loop, (x0, y0) in enumerate([(6000, 6000), (18000, 18000)]):
        corners = [(x0, y0), (x0 + 3000, y0), (x0 + 3000, y0 + 3000), (x0, y0 + 3000)]
        for i, (x, y) in enumerate(corners):
            pid = first + loop * 4 + i
            nxt = first + loop * 4 + (i + 1) % 4
            branch = " R=18" if loop == 0 and i == 1 else ""
            add(pid, x, y, f"ped pass spawn S={nxt}{branch}", f"Walk_{loop}_{i}")
    # The passengers' way from the first loop to the front door and back from the rear door.
    add(18, 12000, 5600, "ped pass spawn S=19", "Way_0")
    add(19, 15000, 5600, f"ped pass S=20 light={WALK_LIGHT_ID}", "Way_Crossing")
    add(20, 20500, 5400, "pass access S=21", "Stop_Front")
    add(21, 19000, 5400, f"pass exit S=11 waypoint={EXIT_WAYPOINT}:0", "Stop_Rear")
    return "\n".join(lines) + "\n"


def write(path, points):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(file_bytes(points))


def main(argv):
    if len(argv) >= 2 and argv[0] == "--check":
        return check(argv[1])
    if len(argv) >= 3 and argv[0] == "--describe":
        source = argv[1]
        text = open(source).read() if os.path.exists(source) else source.replace(";", "\n")
        write(argv[2], parse_description(text))
        return 0
    if argv and argv[0].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    data_dir = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "data")
    write(os.path.join(data_dir, FILE_PATH), parse_description(sample_city()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
