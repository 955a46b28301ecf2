# Reference sequential (type I) sums of squares for unbalanced layouts, made once with
# R 4.2.2 (Debian r-base-core):  Rscript make_reference.R
# Writes each data set as CSV (";"-separated, "." decimals, blank = missing) and
# reference.tsv with: case, term, df, sum of squares (17 significant digits).
# Terms are fitted in the written order (keep.order = TRUE), error lines included as
# ordinary terms at their position, as the analysis of variance does for unbalanced cells.
set.seed(20261215)
out <- data.frame()
save_case <- function(name, d, formula_text) {
  write.table(d, paste0(name, ".csv"), sep = ";", dec = ".", row.names = FALSE,
              quote = FALSE, na = "")
  dd <- d
  for (v in names(dd)) if (v != "y") dd[[v]] <- factor(dd[[v]])
  dd <- dd[!is.na(dd$y), ]
  a <- anova(lm(terms(as.formula(formula_text), keep.order = TRUE), data = dd))
  rows <- data.frame(case = name, term = rownames(a), df = a$Df,
                     ss = formatC(a[["Sum Sq"]], digits = 17, format = "g"))
  out <<- rbind(out, rows)
}

# Completely randomised, 4 treatments with 3, 5, 4 and 6 repetitions.
reps <- c(3, 5, 4, 6)
trat <- rep(1:4, reps)
y <- round(20 + 2 * trat + rnorm(length(trat), 0, 1.5), 2)
save_case("crd", data.frame(trat = trat, y = y), "y ~ trat")

# Randomised blocks: 6 varieties in 4 blocks, 2 plots lost (blank responses).
d <- expand.grid(variedade = 1:6, bloco = 1:4)
d$y <- round(3000 + 150 * d$variedade + 80 * d$bloco + rnorm(nrow(d), 0, 120), 1)
d$y[c(5, 14)] <- NA
save_case("rcbd_missing", d[, c("bloco", "variedade", "y")], "y ~ bloco + variedade")

# Factorial 2 x 3 in 3 blocks, 4 records lost.
d <- expand.grid(A = 1:2, B = 1:3, bloco = 1:3)
d$y <- round(10 + d$A + 0.5 * d$B + 0.3 * d$A * d$B + 0.2 * d$bloco + rnorm(nrow(d), 0, 0.7), 3)
d$y[c(2, 7, 11, 16)] <- NA
save_case("factorial_blocks", d[, c("bloco", "A", "B", "y")], "y ~ bloco + A + B + A:B")

# Split plot: A (3 whole-plot levels) in 4 blocks, B (2) in the subplots, 3 lost.
d <- expand.grid(B = 1:2, A = 1:3, bloco = 1:4)
wp <- rnorm(12, 0, 0.8)
d$y <- round(8 + d$A + 0.7 * d$B + wp[(d$bloco - 1) * 3 + d$A] + rnorm(nrow(d), 0, 0.5), 3)
d$y[c(3, 10, 20)] <- NA
save_case("split_plot", d[, c("A", "bloco", "B", "y")], "y ~ A + bloco + A:bloco + B + A:B")

# Nested: B within A with 2, 3 and 4 levels of B and 1 to 3 records per cell.
d <- data.frame(A = c(1,1,1,1,1, 2,2,2,2,2,2, 3,3,3,3,3,3,3,3),
                B = c(1,1,2,2,2, 1,2,2,3,3,3, 1,1,2,3,3,4,4,4))
d$y <- round(5 + d$A + 0.4 * d$B + rnorm(nrow(d), 0, 0.3), 3)
save_case("nested", d, "y ~ A + B %in% A")

# A 2 x 3 factorial with one empty cell (A = 2, B = 3) and unequal counts.
d <- data.frame(A = c(1,1,1,1,1,1,1, 2,2,2,2,2),
                B = c(1,1,2,2,2,3,3, 1,1,1,2,2))
d$y <- round(12 + 2 * d$A - d$B + rnorm(nrow(d), 0, 0.4), 3)
save_case("empty_cell", d, "y ~ A + B + A:B")

write.table(out, "reference.tsv", sep = "\t", row.names = FALSE, quote = FALSE)
