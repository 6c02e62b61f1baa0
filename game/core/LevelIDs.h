#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tidepool::core {

// Level identifiers: a capital letter A to Y (the level's game type, naming the mini-game in MiniGameTypes
// order) and a small letter a to z (its variant). Value = 100 x (capital - 'A') + (small - 'a'), so the
// values are not contiguous: 26 used values in every block of 100. The name matters as much as the value:
// analytics send it as the level tag and the remote level order names levels by it. Nine to a line, so the
// values read in rows of the same capital.
// clang-format off
enum class LevelIDs : int {
    Aa = 0, Ab = 1, Ac = 2, Ad = 3, Ae = 4, Af = 5, Ag = 6, Ah = 7, Ai = 8,
    Aj = 9, Ak = 10, Al = 11, Am = 12, An = 13, Ao = 14, Ap = 15, Aq = 16, Ar = 17,
    As = 18, At = 19, Au = 20, Av = 21, Aw = 22, Ax = 23, Ay = 24, Az = 25,
    Ba = 100, Bb = 101, Bc = 102, Bd = 103, Be = 104, Bf = 105, Bg = 106, Bh = 107, Bi = 108,
    Bj = 109, Bk = 110, Bl = 111, Bm = 112, Bn = 113, Bo = 114, Bp = 115, Bq = 116, Br = 117,
    Bs = 118, Bt = 119, Bu = 120, Bv = 121, Bw = 122, Bx = 123, By = 124, Bz = 125,
    Ca = 200, Cb = 201, Cc = 202, Cd = 203, Ce = 204, Cf = 205, Cg = 206, Ch = 207, Ci = 208,
    Cj = 209, Ck = 210, Cl = 211, Cm = 212, Cn = 213, Co = 214, Cp = 215, Cq = 216, Cr = 217,
    Cs = 218, Ct = 219, Cu = 220, Cv = 221, Cw = 222, Cx = 223, Cy = 224, Cz = 225,
    Da = 300, Db = 301, Dc = 302, Dd = 303, De = 304, Df = 305, Dg = 306, Dh = 307, Di = 308,
    Dj = 309, Dk = 310, Dl = 311, Dm = 312, Dn = 313, Do = 314, Dp = 315, Dq = 316, Dr = 317,
    Ds = 318, Dt = 319, Du = 320, Dv = 321, Dw = 322, Dx = 323, Dy = 324, Dz = 325,
    Ea = 400, Eb = 401, Ec = 402, Ed = 403, Ee = 404, Ef = 405, Eg = 406, Eh = 407, Ei = 408,
    Ej = 409, Ek = 410, El = 411, Em = 412, En = 413, Eo = 414, Ep = 415, Eq = 416, Er = 417,
    Es = 418, Et = 419, Eu = 420, Ev = 421, Ew = 422, Ex = 423, Ey = 424, Ez = 425,
    Fa = 500, Fb = 501, Fc = 502, Fd = 503, Fe = 504, Ff = 505, Fg = 506, Fh = 507, Fi = 508,
    Fj = 509, Fk = 510, Fl = 511, Fm = 512, Fn = 513, Fo = 514, Fp = 515, Fq = 516, Fr = 517,
    Fs = 518, Ft = 519, Fu = 520, Fv = 521, Fw = 522, Fx = 523, Fy = 524, Fz = 525,
    Ga = 600, Gb = 601, Gc = 602, Gd = 603, Ge = 604, Gf = 605, Gg = 606, Gh = 607, Gi = 608,
    Gj = 609, Gk = 610, Gl = 611, Gm = 612, Gn = 613, Go = 614, Gp = 615, Gq = 616, Gr = 617,
    Gs = 618, Gt = 619, Gu = 620, Gv = 621, Gw = 622, Gx = 623, Gy = 624, Gz = 625,
    Ha = 700, Hb = 701, Hc = 702, Hd = 703, He = 704, Hf = 705, Hg = 706, Hh = 707, Hi = 708,
    Hj = 709, Hk = 710, Hl = 711, Hm = 712, Hn = 713, Ho = 714, Hp = 715, Hq = 716, Hr = 717,
    Hs = 718, Ht = 719, Hu = 720, Hv = 721, Hw = 722, Hx = 723, Hy = 724, Hz = 725,
    Ia = 800, Ib = 801, Ic = 802, Id = 803, Ie = 804, If = 805, Ig = 806, Ih = 807, Ii = 808,
    Ij = 809, Ik = 810, Il = 811, Im = 812, In = 813, Io = 814, Ip = 815, Iq = 816, Ir = 817,
    Is = 818, It = 819, Iu = 820, Iv = 821, Iw = 822, Ix = 823, Iy = 824, Iz = 825,
    Ja = 900, Jb = 901, Jc = 902, Jd = 903, Je = 904, Jf = 905, Jg = 906, Jh = 907, Ji = 908,
    Jj = 909, Jk = 910, Jl = 911, Jm = 912, Jn = 913, Jo = 914, Jp = 915, Jq = 916, Jr = 917,
    Js = 918, Jt = 919, Ju = 920, Jv = 921, Jw = 922, Jx = 923, Jy = 924, Jz = 925,
    Ka = 1000, Kb = 1001, Kc = 1002, Kd = 1003, Ke = 1004, Kf = 1005, Kg = 1006, Kh = 1007, Ki = 1008,
    Kj = 1009, Kk = 1010, Kl = 1011, Km = 1012, Kn = 1013, Ko = 1014, Kp = 1015, Kq = 1016, Kr = 1017,
    Ks = 1018, Kt = 1019, Ku = 1020, Kv = 1021, Kw = 1022, Kx = 1023, Ky = 1024, Kz = 1025,
    La = 1100, Lb = 1101, Lc = 1102, Ld = 1103, Le = 1104, Lf = 1105, Lg = 1106, Lh = 1107, Li = 1108,
    Lj = 1109, Lk = 1110, Ll = 1111, Lm = 1112, Ln = 1113, Lo = 1114, Lp = 1115, Lq = 1116, Lr = 1117,
    Ls = 1118, Lt = 1119, Lu = 1120, Lv = 1121, Lw = 1122, Lx = 1123, Ly = 1124, Lz = 1125,
    Ma = 1200, Mb = 1201, Mc = 1202, Md = 1203, Me = 1204, Mf = 1205, Mg = 1206, Mh = 1207, Mi = 1208,
    Mj = 1209, Mk = 1210, Ml = 1211, Mm = 1212, Mn = 1213, Mo = 1214, Mp = 1215, Mq = 1216, Mr = 1217,
    Ms = 1218, Mt = 1219, Mu = 1220, Mv = 1221, Mw = 1222, Mx = 1223, My = 1224, Mz = 1225,
    Na = 1300, Nb = 1301, Nc = 1302, Nd = 1303, Ne = 1304, Nf = 1305, Ng = 1306, Nh = 1307, Ni = 1308,
    Nj = 1309, Nk = 1310, Nl = 1311, Nm = 1312, Nn = 1313, No = 1314, Np = 1315, Nq = 1316, Nr = 1317,
    Ns = 1318, Nt = 1319, Nu = 1320, Nv = 1321, Nw = 1322, Nx = 1323, Ny = 1324, Nz = 1325,
    Oa = 1400, Ob = 1401, Oc = 1402, Od = 1403, Oe = 1404, Of = 1405, Og = 1406, Oh = 1407, Oi = 1408,
    Oj = 1409, Ok = 1410, Ol = 1411, Om = 1412, On = 1413, Oo = 1414, Op = 1415, Oq = 1416, Or = 1417,
    Os = 1418, Ot = 1419, Ou = 1420, Ov = 1421, Ow = 1422, Ox = 1423, Oy = 1424, Oz = 1425,
    Pa = 1500, Pb = 1501, Pc = 1502, Pd = 1503, Pe = 1504, Pf = 1505, Pg = 1506, Ph = 1507, Pi = 1508,
    Pj = 1509, Pk = 1510, Pl = 1511, Pm = 1512, Pn = 1513, Po = 1514, Pp = 1515, Pq = 1516, Pr = 1517,
    Ps = 1518, Pt = 1519, Pu = 1520, Pv = 1521, Pw = 1522, Px = 1523, Py = 1524, Pz = 1525,
    Qa = 1600, Qb = 1601, Qc = 1602, Qd = 1603, Qe = 1604, Qf = 1605, Qg = 1606, Qh = 1607, Qi = 1608,
    Qj = 1609, Qk = 1610, Ql = 1611, Qm = 1612, Qn = 1613, Qo = 1614, Qp = 1615, Qq = 1616, Qr = 1617,
    Qs = 1618, Qt = 1619, Qu = 1620, Qv = 1621, Qw = 1622, Qx = 1623, Qy = 1624, Qz = 1625,
    Ra = 1700, Rb = 1701, Rc = 1702, Rd = 1703, Re = 1704, Rf = 1705, Rg = 1706, Rh = 1707, Ri = 1708,
    Rj = 1709, Rk = 1710, Rl = 1711, Rm = 1712, Rn = 1713, Ro = 1714, Rp = 1715, Rq = 1716, Rr = 1717,
    Rs = 1718, Rt = 1719, Ru = 1720, Rv = 1721, Rw = 1722, Rx = 1723, Ry = 1724, Rz = 1725,
    Sa = 1800, Sb = 1801, Sc = 1802, Sd = 1803, Se = 1804, Sf = 1805, Sg = 1806, Sh = 1807, Si = 1808,
    Sj = 1809, Sk = 1810, Sl = 1811, Sm = 1812, Sn = 1813, So = 1814, Sp = 1815, Sq = 1816, Sr = 1817,
    Ss = 1818, St = 1819, Su = 1820, Sv = 1821, Sw = 1822, Sx = 1823, Sy = 1824, Sz = 1825,
    Ta = 1900, Tb = 1901, Tc = 1902, Td = 1903, Te = 1904, Tf = 1905, Tg = 1906, Th = 1907, Ti = 1908,
    Tj = 1909, Tk = 1910, Tl = 1911, Tm = 1912, Tn = 1913, To = 1914, Tp = 1915, Tq = 1916, Tr = 1917,
    Ts = 1918, Tt = 1919, Tu = 1920, Tv = 1921, Tw = 1922, Tx = 1923, Ty = 1924, Tz = 1925,
    Ua = 2000, Ub = 2001, Uc = 2002, Ud = 2003, Ue = 2004, Uf = 2005, Ug = 2006, Uh = 2007, Ui = 2008,
    Uj = 2009, Uk = 2010, Ul = 2011, Um = 2012, Un = 2013, Uo = 2014, Up = 2015, Uq = 2016, Ur = 2017,
    Us = 2018, Ut = 2019, Uu = 2020, Uv = 2021, Uw = 2022, Ux = 2023, Uy = 2024, Uz = 2025,
    Va = 2100, Vb = 2101, Vc = 2102, Vd = 2103, Ve = 2104, Vf = 2105, Vg = 2106, Vh = 2107, Vi = 2108,
    Vj = 2109, Vk = 2110, Vl = 2111, Vm = 2112, Vn = 2113, Vo = 2114, Vp = 2115, Vq = 2116, Vr = 2117,
    Vs = 2118, Vt = 2119, Vu = 2120, Vv = 2121, Vw = 2122, Vx = 2123, Vy = 2124, Vz = 2125,
    Wa = 2200, Wb = 2201, Wc = 2202, Wd = 2203, We = 2204, Wf = 2205, Wg = 2206, Wh = 2207, Wi = 2208,
    Wj = 2209, Wk = 2210, Wl = 2211, Wm = 2212, Wn = 2213, Wo = 2214, Wp = 2215, Wq = 2216, Wr = 2217,
    Ws = 2218, Wt = 2219, Wu = 2220, Wv = 2221, Ww = 2222, Wx = 2223, Wy = 2224, Wz = 2225,
    Xa = 2300, Xb = 2301, Xc = 2302, Xd = 2303, Xe = 2304, Xf = 2305, Xg = 2306, Xh = 2307, Xi = 2308,
    Xj = 2309, Xk = 2310, Xl = 2311, Xm = 2312, Xn = 2313, Xo = 2314, Xp = 2315, Xq = 2316, Xr = 2317,
    Xs = 2318, Xt = 2319, Xu = 2320, Xv = 2321, Xw = 2322, Xx = 2323, Xy = 2324, Xz = 2325,
    Ya = 2400, Yb = 2401, Yc = 2402, Yd = 2403, Ye = 2404, Yf = 2405, Yg = 2406, Yh = 2407, Yi = 2408,
    Yj = 2409, Yk = 2410, Yl = 2411, Ym = 2412, Yn = 2413, Yo = 2414, Yp = 2415, Yq = 2416, Yr = 2417,
    Ys = 2418, Yt = 2419, Yu = 2420, Yv = 2421, Yw = 2422, Yx = 2423, Yy = 2424, Yz = 2425,
};
// clang-format on

inline constexpr int kLevelIDCount = 650;

// True for the 650 values that name an identifier.
constexpr bool IsLevelIDValue(int value) {
    return value >= 0 && value < 2500 && value % 100 < 26;
}
std::optional<LevelIDs> LevelIDFromValue(int value);

// The exact two-letter name ("Ea"); nothing else is accepted: no digits, no padding, no other case. Remote
// level orders are parsed with this, so a value that is not an identifier can never reach the game.
std::optional<LevelIDs> ParseLevelID(std::string_view name);

// "Ea" for LevelIDs::Ea; empty for a value that names no identifier.
std::string_view ToString(LevelIDs id);

// The game type of an identifier: its name without the trailing small letters ("Ea" gives "E"). Empty for a
// value that names no identifier.
std::string GameTypeOf(LevelIDs id);

// Every identifier in value order.
std::span<const LevelIDs> AllLevelIDs();

}  // namespace tidepool::core
