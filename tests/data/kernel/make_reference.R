# Reference values of the kernel density tests, made once with R 4.2:
#   Rscript make_reference.R   (in this folder)
# The kernels and bandwidth rules are written out here from their definitions, and the
# estimate is the plain sum over every value; nothing is taken from Ondrel's output.
d <- read.csv2("alturas.csv", dec = ".")
x <- sort(d$altura[!is.na(d$altura)])
n <- length(x)
S <- sqrt(sum((x - mean(x))^2) / n)           # standard deviation, divisor n
quart <- function(p) {                         # m = floor(n p), r its fraction
  m <- floor(n * p); r <- n * p - m
  if (r > 0) x[m + 1] else (x[m] + x[m + 1]) / 2   # 0-based m -> R index m + 1
}
R <- quart(0.75) - quart(0.25)
rules <- c(h1 = S * (24 * sqrt(pi) / n)^(1/3),
           h2 = 1.06 * S * n^(-1/5),
           h3 = 2.7772 * S * n^(-1/5),
           h4 = 0.79 * R * n^(-1/5))
kern <- list(
  uniform      = function(u) 0.5 * (abs(u) <= 1),
  triangular   = function(u) (1 - abs(u)) * (abs(u) <= 1),
  epanechnikov = function(u) 3 * (1 - u^2) / 4 * (abs(u) <= 1),
  quartic      = function(u) 15 * (1 - u^2)^2 / 16 * (abs(u) <= 1),
  gaussian     = function(u) exp(-u^2 / 2) / sqrt(2 * pi))
a <- 50
rows <- list()
for (rn in names(rules)) for (kn in names(kern)) {
  h <- rules[[rn]]
  lower <- x[1] - 2 * h; upper <- x[n] + 2 * h; step <- (upper - lower) / a
  g <- lower + (0:(a - 1)) * step
  f <- sapply(g, function(p) sum(kern[[kn]]((p - x) / h))) / (n * h)
  rows[[length(rows) + 1]] <- data.frame(rule = rn, kernel = kn, h = h, i = 0:(a - 1), x = g, f = f)
}
out <- do.call(rbind, rows)
write.table(format(out, digits = 17), "alturas_reference.tsv", sep = "\t", quote = FALSE,
            row.names = FALSE)
# R's own density() (binned, FFT) on the same grid for the Gaussian kernel and rule h2.
h <- rules[["h2"]]
lower <- x[1] - 2 * h; upper <- x[n] + 2 * h; step <- (upper - lower) / a
dens <- density(x, bw = h, kernel = "gaussian", from = lower, to = lower + (a - 1) * step, n = a)
write.table(data.frame(x = format(dens$x, digits = 17), f = format(dens$y, digits = 17)),
            "alturas_density_h2.tsv", sep = "\t", quote = FALSE, row.names = FALSE)
cat(sprintf("n = %d S = %.17g Q1 = %.17g Q3 = %.17g\n", n, S, quart(0.25), quart(0.75)),
    file = "alturas_summary.txt")
