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


# The sample city's network by point name: (name, x, y, words, {"L"/"R"/"S": successor name}).
# The blocks of tools/make_test_city.py stand at 1900..3100, 4000..6000 and 7200..7800 of each
# zone's side across, so the roads run along 5000 and beside the zone borders, where nothing
# stands in their way.
SOUTH_ROAD, WEST_ROAD, EAST_ROAD = 5000, 8500, 21500
NORTH_ROAD, CENTRE_ROAD = 25000, 15000
# Corners and turns are taken slowly enough to stay on the road.
CORNER_SPEED = "speed=25"
TROLLEY_STOP_WAYPOINT = BUS_STOP_WAYPOINT + 1
TROLLEY_EXIT_WAYPOINT = EXIT_WAYPOINT + 1
NORTH_STOP_WAYPOINT = BUS_STOP_WAYPOINT + 2
NORTH_EXIT_WAYPOINT = EXIT_WAYPOINT + 2
STOP_TYPE_BUS, STOP_TYPE_TROLLEY_BUS = 0, 1


def car_loop():
    """One-way, anticlockwise round the city (on the right-hand side the bus doors face the
    pavement): the south road in front of the home with the light before the crossing and the bus
    stop, the east road with the trolley buses' stop and the turn into the centre road, the north
    road with the second bus stop, and the west road. Every road kind spawns on it."""
    loop = [
        ("Car_0", 11500, SOUTH_ROAD, ""),
        ("Car_1", 15000, SOUTH_ROAD, f"light={CAR_LIGHT_ID}"),
        ("Car_2", 19000, SOUTH_ROAD, f"busstop waypoint={BUS_STOP_WAYPOINT}:{STOP_TYPE_BUS}"),
        ("Car_3", EAST_ROAD, SOUTH_ROAD, CORNER_SPEED),
        ("Car_4", EAST_ROAD, 7000, ""),
        ("Car_5", EAST_ROAD, 9000, f"busstop waypoint={TROLLEY_STOP_WAYPOINT}:{STOP_TYPE_TROLLEY_BUS}"),
        ("Car_6", EAST_ROAD, 12500, ""),
        ("Car_7", EAST_ROAD, CENTRE_ROAD, CORNER_SPEED),
        ("Car_8", EAST_ROAD, 20000, ""),
        ("Car_9", EAST_ROAD, NORTH_ROAD, CORNER_SPEED),
        ("Car_North", 18000, NORTH_ROAD, f"busstop waypoint={NORTH_STOP_WAYPOINT}:{STOP_TYPE_BUS}"),
        ("Car_10", 15000, NORTH_ROAD, ""),
        ("Car_11", WEST_ROAD, NORTH_ROAD, CORNER_SPEED),
        ("Car_12", WEST_ROAD, 20000, ""),
        ("Car_13", WEST_ROAD, CENTRE_ROAD, CORNER_SPEED),
        ("Car_14", WEST_ROAD, 12000, ""),
        ("Car_15", WEST_ROAD, 9000, ""),
        ("Car_16", WEST_ROAD, 7000, ""),
        ("Car_17", WEST_ROAD, SOUTH_ROAD, CORNER_SPEED),
    ]
    points = []
    for i, (name, x, y, words) in enumerate(loop):
        role = "stop" if "busstop" in words else "spawn"
        points.append((name, x, y, f"car trolley {role} {words}", {"S": loop[(i + 1) % len(loop)][0]}))
    # From the east road left into the centre road, westwards back to the west road.
    points[7][4]["L"] = "Car_Centre_East"
    centre = [("Car_Centre_East", 18500), ("Car_Centre", 15000), ("Car_Centre_West", 11500)]
    for i, (name, x) in enumerate(centre):
        following = centre[i + 1][0] if i + 1 < len(centre) else "Car_13"
        points.append((name, x, CENTRE_ROAD, "car trolley spawn", {"S": following}))
    return points


# The pavements on both sides of the south road, clear of the shelter's posts, and the kerbs of
# the crossing; walkers keep to their own loop on each side, and cross at the light.
NORTH_PAVEMENT, SOUTH_PAVEMENT = 5450, 4550
NORTH_KERB, SOUTH_KERB = 5250, 4750
WALK_WEST, WALK_EAST, WALK_BACK, WALK_TOP = 10200, 19800, 1500, 9000


def walk_loop(prefix, corners, branches):
    """A closed walk through the corners in order; branches maps a corner's index to its left
    turn."""
    points = []
    for i, (x, y) in enumerate(corners):
        links = {"S": f"{prefix}_{(i + 1) % len(corners)}"}
        if i in branches:
            links["L"] = branches[i]
        points.append((f"{prefix}_{i}", x, y, "ped spawn", links))
    return points


def pedestrian_ways():
    """Two loops: north of the road west along its pavement and back east round the block behind
    it, south of the road east along its pavement, past the shelter and the home, and back west
    behind the gardens. At the light each loop may turn across to the other: southwards from
    "Way_0" over "Way_Crossing", northwards a little further west; both kerbs wait for the walk
    light."""
    north = walk_loop("Walk_0", [(WALK_EAST, NORTH_PAVEMENT), (12000, NORTH_PAVEMENT),
                                 (WALK_WEST, NORTH_PAVEMENT), (WALK_WEST, WALK_TOP), (15000, WALK_TOP),
                                 (WALK_EAST, WALK_TOP)], {})
    south = walk_loop("Walk_1", [(WALK_WEST, SOUTH_PAVEMENT), (12500, SOUTH_PAVEMENT), (14800, SOUTH_PAVEMENT),
                                 (16300, SOUTH_PAVEMENT), (WALK_EAST, SOUTH_PAVEMENT), (WALK_EAST, WALK_BACK),
                                 (15000, WALK_BACK), (WALK_WEST, WALK_BACK)], {2: "Crossing_South"})
    # The north pavement from its east end to the crossing, where it goes on west or crosses.
    north[0][4]["S"] = "Way_0"
    crossing = [
        ("Way_0", 16100, NORTH_PAVEMENT, "ped spawn", {"S": "Walk_0_1", "L": "Way_Crossing"}),
        ("Way_Crossing", 15600, NORTH_KERB, f"ped light={WALK_LIGHT_ID}", {"S": "Way_Crossed"}),
        ("Way_Crossed", 15600, SOUTH_KERB, "ped", {"S": "Walk_1_3"}),
        ("Crossing_South", 15200, SOUTH_KERB, f"ped light={WALK_LIGHT_ID}", {"S": "Crossing_North"}),
        ("Crossing_North", 15200, NORTH_KERB, "ped", {"S": "Walk_0_1"}),
    ]
    return north + south + crossing


def stop_ways(stop, front, rear, exit_waypoint, ways):
    """A stop's doors: passengers queue at the front door's point, and those who leave by the rear
    door walk to its point and go; each way is a few passenger spawn points one after the other,
    from where passengers come out to the front door."""
    points = [(f"{stop}_Front", *front, "pass access", {"S": f"{stop}_Rear"}),
              (f"{stop}_Rear", *rear, f"pass exit waypoint={exit_waypoint}:0", {})]
    names = iter(f"{stop}_Way_{number}" for number in range(sum(map(len, ways))))
    for way in ways:
        way_names = [next(names) for _ in way]
        for (x, y), name, following in zip(way, way_names, way_names[1:] + [f"{stop}_Front"]):
            points.append((name, x, y, "pass spawn", {"S": following}))
    return points


def passenger_ways():
    """The bus stops on the south and the north road and the trolley buses' on the east road, the
    door points on the pavement side of where a city bus and a trolley bus halt at them, with ways
    from either side."""
    return (stop_ways("Stop", (19800, 4750), (19200, 4750), EXIT_WAYPOINT,
                      [[(16600, 3900), (17400, 4150), (18300, 4450)],
                       [(21200, 3900), (20700, 4200), (20300, 4500)]]) +
            stop_ways("Trolley", (21750, 9200), (21750, 8550), TROLLEY_EXIT_WAYPOINT,
                      [[(23000, 6600), (22600, 7400), (22100, 8100)],
                       [(23000, 10800), (22600, 10000), (22100, 9500)]]) +
            stop_ways("North", (17800, 25250), (18400, 25250), NORTH_EXIT_WAYPOINT,
                      [[(14400, 26100), (15300, 25850), (16300, 25550)],
                       [(20000, 26100), (19500, 25850), (19000, 25550)]]))


def sample_city():
    """The sample city's network as a description, its points numbered in order."""
    points = car_loop() + pedestrian_ways() + passenger_ways()
    ids = {name: pid for pid, (name, *_) in enumerate(points)}
    lines = []
    for pid, (name, x, y, words, links) in enumerate(points):
        link_words = " ".join(f"{key}={ids[target]}" for key, target in sorted(links.items()))
        lines.append(f"{pid} {x} {y} 0 {words} {link_words} name={name} zone={zone_of(x, y)} "
                     f"node={FIRST_NODE_ID + pid}")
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
